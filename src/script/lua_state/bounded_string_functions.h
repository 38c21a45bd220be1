#pragma once

#include <lua.hpp>

// string.rep and the pattern functions (find, match, gmatch and its old name gfind, gsub),
// which loop in C where the script budget's hook cannot stop them, replaced in the string
// table by ours with bounds. They take what Lua 5.1's take and give what those give, except
// where those crash or never end.
void RegisterBoundedStringFunctions(lua_State* L);
