#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// One typed attribute value of the game's XML files, converting between the attribute's
// text and an int, string, bool, float or path. The text forms never depend on the C
// locale: floats always use "." as decimal separator. Paths are texts with "/" separators.
class TXMLValue {
public:
    enum TType : int32_t {
        eTypeInt = 1,
        eTypeString = 2,
        eTypeBool = 3,
        eTypeFloat = 4,
        eTypePath = 5,
    };

    explicit TXMLValue(int32_t value);
    explicit TXMLValue(std::string value);
    explicit TXMLValue(const char* value);
    explicit TXMLValue(bool value);
    explicit TXMLValue(float value);
    static TXMLValue Path(std::string path);

    // The value of an attribute's text, of the default's type. A missing or empty text gives
    // the default (an empty path for a path default). Ints read as C's atol does (saturated
    // to 32 bits), floats as atof in the English format, bools only from "T", "t", "F" or
    // "f" (any other text gives the default's value); paths have backslashes turned into "/".
    static TXMLValue ConstructFromText(const TXMLValue& defaultValue, std::string_view text);

    // False for an int or float read from a number beyond the range of its type, which was
    // saturated to the nearest value the type holds (an int) or to infinity (a float).
    bool Fits() const { return m_fits; }

    // The attribute text: "%d", "T" or "F", "%f", or the string or path with the XML escapes.
    // Characters an XML file cannot hold are dropped from strings and paths with a warning;
    // tab, line feed and carriage return are written as character references so that they
    // survive the attribute-value normalisation of the reader.
    std::string ToText() const;

    TType GetType() const { return m_type; }
    int32_t GetInt() const { return m_intValue; }
    const std::string& GetString() const { return m_stringValue; }
    bool GetBool() const { return m_boolValue; }
    float GetFloat() const { return m_floatValue; }
    const std::string& GetPath() const { return m_pathValue; }

private:
    TXMLValue() = default;

    TType m_type = eTypeInt;
    int32_t m_intValue = 0;
    std::string m_stringValue;
    bool m_boolValue = false;
    float m_floatValue = 0.0f;
    std::string m_pathValue;
    bool m_fits = true;
};

// Whether the XML text of a string keeps every byte of it: UTF-8 of characters an XML file
// can hold, with no byte that the writer would drop or replace.
bool IsXMLText(std::string_view text);
