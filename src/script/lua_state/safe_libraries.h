#pragma once

#include <lua.hpp>

// Lua's standard libraries, less what would let a game's script start programs or load
// native code on the player's machine: os.execute, io.popen, package.loadlib and the
// searchers that load C modules. Scripts still read and write files (io, os.remove, ...).
void OpenSafeLibraries(lua_State* L);
