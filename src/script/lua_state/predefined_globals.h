#pragma once

#include <string>

#include <lua.hpp>

// The globals that exist once the script start-up is done (libraries, types, commands and
// constants): what the game's scripts create is everything else.
void CollectPredefinedGlobals(lua_State* L);
bool IsPredefinedGlobal(const std::string& name);
void ClearPredefinedGlobals();
