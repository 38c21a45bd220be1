#pragma once

#include <lua.hpp>

class TQuorvellan;

// What the save needs of the state before the walk: the key it reads and the room on the
// stack. Raises as an allocation does, so it runs before the walk holds any handle; false
// when the stack cannot grow.
bool PrepareLuaGlobalsSave(lua_State* L);
// Writes the globals, nested tables as trees of entries, as script-variable objects; false,
// with a warning naming the global, when they take more than the room of a savegame. Never
// raises once prepared: it reads the tables raw by a kept key and pushes nothing new, so it
// holds its handles safely.
bool SaveLuaGlobalEntries(lua_State* L, TQuorvellan& database);
