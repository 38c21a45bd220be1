#pragma once

#include <optional>
#include <string>
#include <string_view>

#include <lua.hpp>

// How script values are written as text in savegames. Numbers are written with as many
// digits as they need to read back exactly (0.1 stays "0.1"), whatever the locale; number
// keys are whole numbers of 64 bits.
std::string ScriptNumberText(lua_Number number);
std::string ScriptKeyText(lua_Number key);
// A number text as savegames hold it, read as the C library reads numbers ("0x10" is 16)
// whatever the locale: blanks before it are skipped, what follows the number is ignored;
// nothing when no number starts the text.
std::optional<lua_Number> ParseScriptNumber(std::string_view text);

// Tables are kept to this depth: the table a global holds is level 1.
inline constexpr int kMaxScriptTableLevels = 10;
