#include "script/lua_state/predefined_globals.h"

#include <unordered_set>

#include "script/conversion/lua_values.h"

namespace {

std::unordered_set<std::string> g_predefined;

}  // namespace

void CollectPredefinedGlobals(lua_State* L) {
    lua_pushnil(L);
    while (lua_next(L, LUA_GLOBALSINDEX) != 0) {
        lua_pop(L, 1);
        // A copy of the key: converting a number key in place would break the walk.
        lua_pushvalue(L, -1);
        if (lua_isstring(L, -1)) g_predefined.insert(LuaText(L, -1));
        lua_pop(L, 1);
    }
}

bool IsPredefinedGlobal(const std::string& name) { return g_predefined.contains(name); }

void ClearPredefinedGlobals() { g_predefined.clear(); }
