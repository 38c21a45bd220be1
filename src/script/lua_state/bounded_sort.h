#pragma once

#include <lua.hpp>

// table.sort replaced by ours: Lua 5.1's quicksort step for step, so that every comparator
// sees the same calls and leaves the same order (and the same "invalid order function for
// sorting" error), but one that looks at the script's budget every few thousand comparisons.
// A comparator of C, or no comparator at all, runs no Lua instruction, so the budget's hook
// never fires inside Lua 5.1's own.
void RegisterBoundedSort(lua_State* L);
