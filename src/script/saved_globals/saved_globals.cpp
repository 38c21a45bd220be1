#include "script/saved_globals/saved_globals.h"

#include <lua.hpp>

#include "base/log.h"
#include "script/lua_state/protected_call.h"
#include "script/lua_state/scripting.h"
#include "script/saved_globals/script_variable_restore.h"
#include "script/saved_globals/script_variable_save.h"

namespace {

// Runs the Lua side of a save or a restore protected, so that running out of memory is a
// log line instead of the end of the process. The collector is left as the scripts set it:
// nothing a script wrote runs inside it. False when the walk raised.
template <typename Walk>
bool WalkProtected(const char* what, Walk walk) {
    lua_State* L = GetLuaState();
    if (!L) return true;
    if (CallProtected(L, 0, 0, walk)) return true;
    LogError("Failed to %s the script globals: %s", what, LuaErrorText(L, -1));
    lua_pop(L, 1);
    return false;
}

}  // namespace

// The walk holds database handles while it reads the tables, which it does without
// allocating anything in the state once prepared.
bool SaveLuaGlobals(TQuorvellan& database) {
    bool fits = true;
    const bool walked = WalkProtected("save", [&database, &fits](lua_State* L) {
        if (!PrepareLuaGlobalsSave(L)) {
            luaL_error(L, "no room on the Lua stack");
            return;
        }
        fits = SaveLuaGlobalEntries(L, database);
    });
    return walked && fits;
}

// The savegame's entries are read before the Lua side runs, which then holds nothing but
// them, the restore's own.
void RestoreLuaGlobals(TQuorvellan& database) {
    const std::vector<TRestoreStep> steps = ReadLuaGlobalEntries(database);
    if (steps.empty()) return;
    WalkProtected("restore",
                  [&steps](lua_State* L) { RestoreLuaGlobalEntries(L, steps); });
}
