#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

#include <lua.hpp>

// The library functions that loop in C, where the script budget's hook cannot stop them,
// replaced by versions of ours with bounds: string.rep, the pattern functions (find, match,
// gmatch, gsub), unpack, select, table.insert and table.concat. They take what Lua 5.1's
// take and give what those give, except where those crash, hang or wrap an integer around.
void ReplaceUnboundedLibraryFunctions(lua_State* L);
void RegisterBoundedStringFunctions(lua_State* L);
void RegisterBoundedListFunctions(lua_State* L);

// Sets the field of the table on top to the function.
inline void SetFunctionField(lua_State* L, const char* name, lua_CFunction function) {
    lua_pushcfunction(L, function);
    lua_setfield(L, -2, name);
}

// A position or count argument, truncated toward zero as Lua 5.1 reads it, but held to
// +-2^53 so that no number makes the arithmetic on it undefined: a larger one lies far
// beyond any string or table.
inline int64_t LuaNumberToPosition(lua_Number number) {
    constexpr lua_Number kLimit = 9007199254740992.0;
    if (std::isnan(number)) return 0;
    return static_cast<int64_t>(std::clamp(number, -kLimit, kLimit));
}

inline int64_t CheckPosition(lua_State* L, int index) {
    return LuaNumberToPosition(luaL_checknumber(L, index));
}

inline int64_t OptPosition(lua_State* L, int index, int64_t fallback) {
    return lua_isnoneornil(L, index) ? fallback : CheckPosition(L, index);
}
