#include "script/lua_state/protected_call.h"

#include <cstdio>

#include "script/lua_state/script_budget.h"

namespace {

// The registry key of the function that runs the work; its address is the key.
char g_runWorkKey;

struct TWorkCall {
    TProtectedWork work;
    void* context;
};

int RunWork(lua_State* L) {
    auto* call = static_cast<TWorkCall*>(lua_touserdata(L, 1));
    lua_remove(L, 1);
    int base = lua_gettop(L);
    call->work(L, call->context);
    return lua_gettop(L) - base;
}

int StoreRunWork(lua_State* L) {
    lua_pushlightuserdata(L, &g_runWorkKey);
    lua_pushcfunction(L, RunWork);
    lua_rawset(L, LUA_REGISTRYINDEX);
    return 0;
}

int RefuseTooManyValues(lua_State* L) {
    return luaL_error(L, "too many values for a protected call");
}

// Pushes RunWork, stored once per state; reading the registry allocates nothing, and
// storing it runs protected itself. False: the error value is pushed instead.
bool PushRunWork(lua_State* L) {
    lua_pushlightuserdata(L, &g_runWorkKey);
    lua_rawget(L, LUA_REGISTRYINDEX);
    if (lua_type(L, -1) == LUA_TFUNCTION) return true;
    lua_pop(L, 1);
    if (lua_cpcall(L, StoreRunWork, nullptr) != 0) return false;
    lua_pushlightuserdata(L, &g_runWorkKey);
    lua_rawget(L, LUA_REGISTRYINDEX);
    return true;
}

}  // namespace

bool CallProtectedWork(lua_State* L, int arguments, int results, TProtectedWork work,
                       void* context) {
    if (!lua_checkstack(L, arguments + 2)) {
        lua_cpcall(L, RefuseTooManyValues, nullptr);
        return false;
    }
    TScriptBudget budget(nullptr);
    if (!PushRunWork(L)) return false;
    TWorkCall call{work, context};
    lua_pushlightuserdata(L, &call);
    for (int i = 1; i <= arguments; ++i) lua_pushvalue(L, i);
    return lua_pcall(L, arguments + 1, results, 0) == 0;
}

const char* LuaErrorText(lua_State* L, int index) {
    switch (lua_type(L, index)) {
        case LUA_TSTRING: return lua_tostring(L, index);
        // lua_tostring would turn the number into a string in place, which allocates.
        case LUA_TNUMBER: {
            static char number[32];
            std::snprintf(number, sizeof number, LUA_NUMBER_FMT, lua_tonumber(L, index));
            return number;
        }
        case LUA_TNIL: return "(error object is nil)";
        default: return "(error object is not a string)";
    }
}

void CollectAfterMemoryError(lua_State* L) {
    auto collect = [](lua_State* state) { lua_gc(state, LUA_GCCOLLECT, 0); };
    if (!CallProtected(L, 0, 0, collect)) lua_pop(L, 1);
}
