#include "script/saved_globals/saved_globals.h"

#include <lua.hpp>

#include "base/log.h"
#include "script/lua_state/protected_call.h"
#include "script/lua_state/scripting.h"
#include "script/saved_globals/script_variable_restore.h"
#include "script/saved_globals/script_variable_save.h"

namespace {

// The walks hold database handles while they push keys, values and tables. With the
// collector stopped no allocation runs a step, so no script's __gc can raise in between;
// only running out of memory is left, and the protected call turns that into a log line
// instead of the end of the process.
template <typename Walk>
void WalkProtected(const char* what, Walk walk) {
    lua_State* L = GetLuaState();
    if (!L) return;
    lua_gc(L, LUA_GCSTOP, 0);
    if (!CallProtected(L, 0, 0, walk)) {
        LogError("Failed to %s the script globals: %s", what, LuaErrorText(L, -1));
        lua_pop(L, 1);
    }
    lua_gc(L, LUA_GCRESTART, 0);
}

}  // namespace

void SaveLuaGlobals(TQuorvellan& database) {
    WalkProtected("save", [&database](lua_State* L) {
        SaveLuaTable(L, LUA_GLOBALSINDEX, nullptr, database);
    });
}

void RestoreLuaGlobals(TQuorvellan& database) {
    WalkProtected("restore",
                  [&database](lua_State* L) { RestoreLuaGlobalEntries(L, database); });
}
