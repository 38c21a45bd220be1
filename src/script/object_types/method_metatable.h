#pragma once

#include <lua.hpp>

// Makes the named metatable of a userdata type: its metamethods, and the methods in a table
// of their own that the userdata finds through __index. Scripts asking getmetatable for the
// metatable get that methods table (__metatable), so they can neither change the metatable
// nor reach a metamethod such as __gc, which frees what the userdata holds, and call it
// while the host still uses it.
inline void RegisterMethodMetatable(lua_State* L, const char* typeName, const luaL_Reg* methods,
                                    const luaL_Reg* metamethods) {
    luaL_newmetatable(L, typeName);
    luaL_register(L, nullptr, metamethods);
    lua_newtable(L);
    luaL_register(L, nullptr, methods);
    lua_pushvalue(L, -1);
    lua_setfield(L, -3, "__index");
    lua_setfield(L, -2, "__metatable");
    lua_pop(L, 1);
}
