/*
 * Turns the numbers and byte strings of script variables into savegame text and back, and counts
 * the room an entry takes. Writer and reader must change together, since ParseScriptNumber and
 * ParseScriptBytes have to read what the writing functions produce.
 */
#include "script/saved_globals/script_variable_text.h"

#include <locale.h>
#include <stdlib.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>

#include <fmt/format.h>

std::string ScriptNumberText(lua_Number number) {
    char buffer[64];
    // Without a precision, to_chars gives the shortest text that reads back exactly. It writes no
    // terminating NUL, hence the string is built from the range.
    std::to_chars_result written = std::to_chars(buffer, buffer + sizeof(buffer), number);
    return std::string(buffer, written.ptr);
}

std::string ScriptKeyText(lua_Number key) {
    // As a double this rounds up to 2^63, one more than int64_t holds, so the comparison needs >=
    // to keep the cast in range. Fractions are cut: 2.7 gives "2".
    constexpr lua_Number kLimit = 9223372036854775807.0;
    int64_t whole = key >= kLimit    ? std::numeric_limits<int64_t>::max()
                    : key <= -kLimit ? std::numeric_limits<int64_t>::min()
                                     : static_cast<int64_t>(key);
    return fmt::format("{}", whole);
}

std::optional<lua_Number> ParseScriptNumber(std::string_view text) {
    static const locale_t kCLocale = newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
    const std::string terminated(text);
    char* end = nullptr;
    const lua_Number number = strtod_l(terminated.c_str(), &end, kCLocale);
    if (end == terminated.c_str()) return std::nullopt;
    return number;
}

int64_t ScriptVariableBytes(std::string_view key, std::string_view value) {
    constexpr int64_t kEntryBytes = 100;
    return kEntryBytes + static_cast<int64_t>(key.size() + value.size());
}

std::string ScriptBytesText(std::string_view bytes) {
    std::string text;
    text.reserve(bytes.size());
    for (char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        // The backslash is escaped too, as \x5C, so that one in the text can only start an escape.
        if (byte >= 0x20 && byte < 0x7F && c != '\\') {
            text += c;
        } else {
            text += fmt::format("\\x{:02X}", byte);
        }
    }
    return text;
}

std::optional<std::string> ParseScriptBytes(std::string_view text) {
    std::string bytes;
    bytes.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\') {
            bytes += text[i];
            continue;
        }
        unsigned value = 0;
        const char* digits = text.data() + i + 2;
        // The length is tested before any digit is read: "\x4" has 3 characters where 4 are
        // needed. "\x4G" fails because from_chars stops after one digit.
        if (i + 4 > text.size() || text[i + 1] != 'x' ||
            std::from_chars(digits, digits + 2, value, 16).ptr != digits + 2) {
            return std::nullopt;
        }
        bytes += static_cast<char>(value);
        i += 3;
    }
    return bytes;
}
