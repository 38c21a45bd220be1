#pragma once

#include <lua.hpp>

// The libraries a game's script gets. A game file can come from anywhere, and its scripts
// are the game's logic over its own objects: they get the base library without dofile,
// loadfile and newproxy, string, table, math, and of os only time, clock, date and
// difftime. No io, no debug, no package or require, nothing that reads or writes files,
// starts programs or ends the process. load and loadstring take text chunks only: Lua does
// not check precompiled code, and a crafted chunk could run anything. The functions that
// loop in C without a bound are replaced by bounded ones of ours
// (bounded_string_functions.h, bounded_list_functions.h), and xpcall by one that does not
// run its handler for a script the budget stopped.
void OpenSafeLibraries(lua_State* L);
