#pragma once

#include <string>
#include <vector>

#include <lua.hpp>

class TQuorvellan;

// One step of a restore: an entry's key and value, read from the savegame and checked, or the
// end of a table's entries.
struct TRestoreStep {
    // A value, a table whose entries follow up to its eCloseTable, the end of such a table.
    enum TKind { eValue, eOpenTable, eCloseTable };

    TKind kind = eValue;
    // The level of the table the entry goes into (0 the globals, 1 the table a global
    // holds); for eCloseTable the level of the entry that opened it.
    int level = 0;
    bool numberKey = false;
    lua_Number key = 0;
    std::string text;  // a string key
    int valueType = LUA_TNIL;
    bool boolean = false;
    lua_Number number = 0;
    std::string value;  // a string value, every byte as it was saved
};

// The steps that restore the savegame's global entries; the predefined names are left as
// the start-up made them, and entries of a type or a key that cannot be read are skipped,
// as are tables deeper than savegames keep, an entry met again inside itself and what lies
// past the number of entries a restore reads. Touches no Lua state.
std::vector<TRestoreStep> ReadLuaGlobalEntries(TQuorvellan& database);
// Writes the steps into the globals. Raises as allocations do, and holds nothing that the
// error would leave behind: the steps belong to the caller.
void RestoreLuaGlobalEntries(lua_State* L, const std::vector<TRestoreStep>& steps);
