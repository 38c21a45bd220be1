#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

#include <lua.hpp>

// What the bounded library functions share.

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
