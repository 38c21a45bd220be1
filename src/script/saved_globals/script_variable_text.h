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
// At most this many entries are written by one save and read by one restore.
inline constexpr int kMaxScriptVariables = 20000;

// A string that the XML of a savegame cannot hold as it is (a control character, bytes that
// are not UTF-8) is kept with this type code, for its key or its value, in the form of
// ScriptBytesText. No Lua type has the code, so savegames written before it never hold it,
// and a reader that does not know it skips the entry.
inline constexpr int kScriptBytesType = 104;
// Printable ASCII but the backslash as it is, every other byte as \xHH.
std::string ScriptBytesText(std::string_view bytes);
// The bytes of such a text; nothing when it holds a backslash that starts no \xHH.
std::optional<std::string> ParseScriptBytes(std::string_view text);
