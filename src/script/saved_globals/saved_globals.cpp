#include "script/saved_globals/saved_globals.h"

#include <lua.hpp>

#include "script/lua_state/scripting.h"
#include "script/saved_globals/script_variable_restore.h"
#include "script/saved_globals/script_variable_save.h"

void SaveLuaGlobals(TQuorvellan& database) {
    if (lua_State* L = GetLuaState()) SaveLuaTable(L, LUA_GLOBALSINDEX, nullptr, database);
}

void RestoreLuaGlobals(TQuorvellan& database) {
    if (lua_State* L = GetLuaState()) RestoreLuaGlobalEntries(L, database);
}
