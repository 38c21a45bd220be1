#pragma once

#include <lua.hpp>

// The help group of the player commands.
inline constexpr const char* kPlayerCommandGroup = "QvgPlayerCmds";

// The eight player commands, in the order scripts have always found them registered:
// startAction, stopAction, startAnimation, stopAnimation, getVolume, setVolume,
// getCursorPos, setCursorPos.
void RegisterPlayerCommands(lua_State* L);
