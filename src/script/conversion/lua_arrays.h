#pragma once

#include <lua.hpp>

#include "script/conversion/lua_values.h"

// Calls read(element index) for t[1], t[2], ... of the table at the index, with the
// element on top of the stack, up to the first nil (true) or the first element read
// refuses (false). Not a table: false. The stack is left as it was.
template <typename Read>
bool ReadLuaArray(lua_State* L, int index, Read read) {
    int table = AbsoluteIndex(L, index);
    if (lua_type(L, table) != LUA_TTABLE) return false;
    for (int i = 1;; ++i) {
        lua_rawgeti(L, table, i);
        if (lua_isnil(L, -1)) {
            lua_pop(L, 1);
            return true;
        }
        bool accepted = read(lua_gettop(L));
        lua_pop(L, 1);
        if (!accepted) return false;
    }
}
