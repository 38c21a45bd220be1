#pragma once

#include <lua.hpp>

// Makes the named metatable whose methods a userdata of that type finds through __index.
inline void RegisterMethodMetatable(lua_State* L, const char* typeName, const luaL_Reg* methods) {
    luaL_newmetatable(L, typeName);
    lua_pushvalue(L, -1);
    lua_setfield(L, -2, "__index");
    luaL_register(L, nullptr, methods);
    lua_pop(L, 1);
}
