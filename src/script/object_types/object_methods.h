#pragma once

#include <lua.hpp>

// The methods of the object type in the order they are registered, ending with a null entry.
extern const luaL_Reg kObjectMethods[];

// obj:setValue(field, value): writes the field from the Lua value; raises on failure.
int ObjectSetValue(lua_State* L);
