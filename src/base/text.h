#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// UTF-8 text helpers. Text is UTF-8 everywhere; where characters are counted, these count
// Unicode code points. Conversions to UTF-16 exist for the few formats defined on UTF-16
// code units.
namespace Text {

size_t CodePointCount(std::string_view text);

// Byte offset of the code point with the given index (the text's size when past the end).
size_t CodePointOffset(std::string_view text, size_t index);

// Decodes one code point at offset, advancing it; malformed bytes decode as U+FFFD.
char32_t DecodeCodePoint(std::string_view text, size_t& offset);
void AppendCodePoint(std::string& text, char32_t codePoint);

std::u16string ToUtf16(std::string_view text);
std::string FromUtf16(std::u16string_view text);

std::string ToLowerAscii(std::string_view text);
std::string ToUpperAscii(std::string_view text);
bool EqualsNoCase(std::string_view a, std::string_view b);
bool StartsWithNoCase(std::string_view text, std::string_view prefix);

// Three-way comparison in the order of the texts' UTF-16 code units (negative, 0, positive),
// the order in which names are sorted. It differs from code-point order only between
// characters above U+FFFF and those from U+E000 to U+FFFF.
int CompareUtf16(std::string_view a, std::string_view b);

std::string_view TrimBlanks(std::string_view text);

// Locale-free number parsing of the whole text; nullopt when anything else is present.
std::optional<int64_t> ParseInteger(std::string_view text);
std::optional<double> ParseDouble(std::string_view text);

}  // namespace Text
