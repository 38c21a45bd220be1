#pragma once

#include <lua.hpp>

// The methods and the metamethods of the object type in the order they are registered, each
// ending with a null entry.
extern const luaL_Reg kObjectMethods[];
extern const luaL_Reg kObjectMetamethods[];

// obj:setValue(field, value): writes the field from the Lua value; raises on failure.
int ObjectSetValue(lua_State* L);
