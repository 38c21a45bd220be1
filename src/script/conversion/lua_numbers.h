#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

#include <lua.hpp>

// Lua numbers are doubles. Fields hold 32-bit ints: a number is truncated toward zero and
// held to the int range, and NaN reads as 0, so that no script value can make the
// conversion undefined.
inline int32_t LuaNumberToInt(lua_Number number) {
    if (std::isnan(number)) return 0;
    if (number <= static_cast<lua_Number>(std::numeric_limits<int32_t>::min())) {
        return std::numeric_limits<int32_t>::min();
    }
    if (number >= static_cast<lua_Number>(std::numeric_limits<int32_t>::max())) {
        return std::numeric_limits<int32_t>::max();
    }
    return static_cast<int32_t>(number);
}

// The value at the index as an int when it is a number (a string of digits is not).
inline bool LuaIntAt(lua_State* L, int index, int32_t& output) {
    if (lua_type(L, index) != LUA_TNUMBER) return false;
    output = LuaNumberToInt(lua_tonumber(L, index));
    return true;
}
