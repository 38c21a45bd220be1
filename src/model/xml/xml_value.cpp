#include "model/xml/xml_value.h"

#include <locale.h>
#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "base/log.h"
#include "base/text.h"

namespace {

// C's isspace in the "C" locale, as atol and atof skip them.
bool IsCSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

size_t SkipCSpaces(std::string_view text) {
    size_t i = 0;
    while (i < text.size() && IsCSpace(text[i])) ++i;
    return i;
}

// atol's reading, saturated to 32 bits where a 64-bit long would otherwise wrap on cast;
// fits tells whether the number needed no saturation.
int32_t ParseLeadingInt(std::string_view text, bool& fits) {
    constexpr int64_t kLimit = int64_t(std::numeric_limits<int32_t>::max()) + 1;
    size_t i = SkipCSpaces(text);
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    // One past the largest magnitude, so that saturation shows.
    int64_t magnitude = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        magnitude = std::min(magnitude * 10 + (text[i] - '0'), kLimit + 1);
    }
    if (negative) {
        fits = magnitude <= kLimit;
        return int32_t(-std::min(magnitude, kLimit));
    }
    fits = magnitude < kLimit;
    return int32_t(std::min(magnitude, kLimit - 1));
}

// The "C" locale as an object, so that reading never looks at the process's C locale.
locale_t CNumericLocale() {
    static const locale_t locale = newlocale(LC_ALL_MASK, "C", locale_t(0));
    return locale;
}

// atof's reading in the English numeric format, narrowed to a 32-bit float; fits tells
// whether the number lies within the range of a float ("inf" itself fits).
float ParseLeadingFloat(std::string_view text, bool& fits) {
    std::string terminated(text);
    errno = 0;
    double value = strtod_l(terminated.c_str(), nullptr, CNumericLocale());
    bool overflowed = errno == ERANGE && std::isinf(value);
    bool beyondFloat = std::isfinite(value) && std::fabs(value) > std::numeric_limits<float>::max();
    fits = !overflowed && !beyondFloat;
    if (beyondFloat) {
        return std::copysign(std::numeric_limits<float>::infinity(), float(value));
    }
    return float(value);
}

// "%f" as the C library prints it in the "C" locale.
std::string FormatFloat(float value) {
    char text[64];
    auto [end, error] =
        std::to_chars(text, text + sizeof text, double(value), std::chars_format::fixed, 6);
    if (error != std::errc())
        return "0.000000";
    return std::string(text, end);
}

bool IsXMLChar(char32_t cp) {
    if (cp < 0x20)
        return cp == '\t' || cp == '\n' || cp == '\r';
    if (cp >= 0xD800 && cp <= 0xDFFF)
        return false;
    return cp != 0xFFFE && cp != 0xFFFF;
}

// The five XML escapes, and character references for the characters that a reader would
// otherwise turn into blanks when it normalises the attribute value.
struct TEscape {
    char character;
    const char* text;
};
constexpr TEscape kEscapes[] = {
    {'&', "&amp;"},   {'<', "&lt;"},  {'>', "&gt;"},   {'"', "&quot;"},
    {'\'', "&apos;"}, {'\t', "&#9;"}, {'\n', "&#10;"}, {'\r', "&#13;"},
};

// Escapes one ASCII character into out; false when XML cannot hold it.
bool AppendEscapedAscii(std::string& out, char c) {
    for (const TEscape& escape : kEscapes) {
        if (escape.character == c) {
            out += escape.text;
            return true;
        }
    }
    if (!IsXMLChar(char32_t(c)))
        return false;
    out += c;
    return true;
}

// One control character or malformed UTF-8 byte would make the whole file unreadable, so
// such characters are dropped (malformed bytes become U+FFFD) and the loss is reported.
std::string EscapeText(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    int changed = 0;
    for (size_t offset = 0; offset < text.size();) {
        unsigned char byte = static_cast<unsigned char>(text[offset]);
        if (byte < 0x80) {
            if (!AppendEscapedAscii(out, char(byte)))
                ++changed;
            ++offset;
            continue;
        }
        size_t start = offset;
        char32_t cp = Text::DecodeCodePoint(text, offset);
        if (!IsXMLChar(cp)) {
            ++changed;
            continue;
        }
        size_t before = out.size();
        Text::AppendCodePoint(out, cp);
        if (std::string_view(out).substr(before) != text.substr(start, offset - start))
            ++changed;
    }
    if (changed > 0) {
        std::string_view start = std::string_view(out).substr(0, Text::CodePointOffset(out, 40));
        LogWarning(
            "Dropped or replaced %d character(s) that an XML file cannot hold in a text "
            "starting \"%s\"",
            changed, start);
    }
    return out;
}

}  // namespace

bool IsXMLText(std::string_view text) {
    std::string encoded;
    for (size_t offset = 0; offset < text.size();) {
        // An ASCII character is its own code point: only its being an XML character matters.
        // A long text of a game's script is mostly ASCII.
        const auto byte = static_cast<unsigned char>(text[offset]);
        if (byte < 0x80) {
            if (!IsXMLChar(byte)) return false;
            ++offset;
            continue;
        }
        const size_t start = offset;
        const char32_t cp = Text::DecodeCodePoint(text, offset);
        if (!IsXMLChar(cp))
            return false;
        encoded.clear();
        Text::AppendCodePoint(encoded, cp);
        if (encoded != text.substr(start, offset - start))
            return false;
    }
    return true;
}

namespace {

std::string WithForwardSlashes(std::string_view text) {
    std::string path(text);
    for (char& c : path) {
        if (c == '\\')
            c = '/';
    }
    return path;
}

}  // namespace

TXMLValue::TXMLValue(int32_t value) : m_type(eTypeInt), m_intValue(value) {}

TXMLValue::TXMLValue(std::string value) : m_type(eTypeString), m_stringValue(std::move(value)) {}

TXMLValue::TXMLValue(const char* value) : TXMLValue(std::string(value)) {}

TXMLValue::TXMLValue(bool value) : m_type(eTypeBool), m_boolValue(value) {}

TXMLValue::TXMLValue(float value) : m_type(eTypeFloat), m_floatValue(value) {}

TXMLValue TXMLValue::Path(std::string path) {
    TXMLValue value;
    value.m_type = eTypePath;
    value.m_pathValue = std::move(path);
    return value;
}

TXMLValue TXMLValue::ConstructFromText(const TXMLValue& defaultValue, std::string_view text) {
    if (text.empty()) {
        return defaultValue.m_type == eTypePath ? Path(std::string()) : defaultValue;
    }
    switch (defaultValue.m_type) {
        case eTypeInt: {
            bool fits = true;
            TXMLValue value(ParseLeadingInt(text, fits));
            value.m_fits = fits;
            return value;
        }
        case eTypeString:
            return TXMLValue(std::string(text));
        case eTypeBool:
            if (text == "T" || text == "t")
                return TXMLValue(true);
            if (text == "F" || text == "f")
                return TXMLValue(false);
            return defaultValue;
        case eTypeFloat: {
            bool fits = true;
            TXMLValue value(ParseLeadingFloat(text, fits));
            value.m_fits = fits;
            return value;
        }
        case eTypePath:
            return Path(WithForwardSlashes(text));
    }
    return defaultValue;
}

std::string TXMLValue::ToText() const {
    switch (m_type) {
        case eTypeInt:
            return std::to_string(m_intValue);
        case eTypeString:
            return EscapeText(m_stringValue);
        case eTypeBool:
            return m_boolValue ? "T" : "F";
        case eTypeFloat:
            return FormatFloat(m_floatValue);
        case eTypePath:
            return EscapeText(m_pathValue);
    }
    return std::string();
}
