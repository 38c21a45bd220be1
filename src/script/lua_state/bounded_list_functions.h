#pragma once

#include <lua.hpp>

// unpack, select, table.insert and table.concat replaced by ours, which compute positions
// and ranges in 64 bits: Lua 5.1's wrap around at the int limits and then push or move
// billions of values. They take what Lua 5.1's take and give what those give otherwise.
void RegisterBoundedListFunctions(lua_State* L);
