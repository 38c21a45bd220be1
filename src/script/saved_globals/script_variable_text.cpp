#include "script/saved_globals/script_variable_text.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>

#include <fmt/format.h>

std::string ScriptNumberText(lua_Number number) {
    char buffer[64];
    std::to_chars_result written = std::to_chars(buffer, buffer + sizeof(buffer), number);
    return std::string(buffer, written.ptr);
}

std::string ScriptKeyText(lua_Number key) {
    constexpr lua_Number kLimit = 9223372036854775807.0;
    int64_t whole = key >= kLimit    ? std::numeric_limits<int64_t>::max()
                    : key <= -kLimit ? std::numeric_limits<int64_t>::min()
                                     : static_cast<int64_t>(key);
    return fmt::format("{}", whole);
}

std::optional<lua_Number> ParseScriptNumber(std::string_view text) {
    size_t start = text.find_first_not_of(" \t\n\r\f\v");
    if (start == std::string_view::npos) return std::nullopt;
    text.remove_prefix(start);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    lua_Number number = 0;
    std::from_chars_result read = std::from_chars(text.data(), text.data() + text.size(), number);
    if (read.ptr == text.data()) return std::nullopt;
    return number;
}
