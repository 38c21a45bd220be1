#pragma once

#include <cstdint>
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
// The room script variables have in a savegame, in the bytes of their texts and a share of
// the entry around them. It lies far above a game's ordinary state (a list of 100,000
// numbers takes a sixth of it) and bounds only what a table reached by many paths would
// make of it: a save past it fails, and a restore refuses a savegame that holds more, so a
// restore reads back whatever a save wrote.
inline constexpr int kMaxScriptVariableMegabytes = 64;
inline constexpr int64_t kMaxScriptVariableBytes = int64_t(kMaxScriptVariableMegabytes) << 20;
// What one entry costs of the room: its key and value as stored, and what the savegame
// writes around every entry.
int64_t ScriptVariableBytes(std::string_view key, std::string_view value);

// A string that the XML of a savegame cannot hold as it is (a control character, bytes that
// are not UTF-8) is kept with this type code, for its key or its value, in the form of
// ScriptBytesText. No Lua type has the code, so savegames written before it never hold it,
// and a reader that does not know it skips the entry.
inline constexpr int kScriptBytesType = 104;
// Printable ASCII but the backslash as it is, every other byte as \xHH.
std::string ScriptBytesText(std::string_view bytes);
// The bytes of such a text; nothing when it holds a backslash that starts no \xHH.
std::optional<std::string> ParseScriptBytes(std::string_view text);
