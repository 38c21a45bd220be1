#pragma once

#include <lua.hpp>

class TQuorvellan;
class TQuorvellanObjectList;

// Writes the global entries of the script-variable table back as globals; the predefined
// names are left as the start-up made them.
void RestoreLuaGlobalEntries(lua_State* L, TQuorvellan& database);
// Stores the entries, in list order, into the table at the stack index (or the globals
// pseudo-index). Entries of a type or a key that cannot be read are skipped, and so are
// tables deeper than savegames keep. Never raises.
void RestoreLuaTable(lua_State* L, const TQuorvellanObjectList& entries, int table);
