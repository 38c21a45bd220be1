#pragma once

#include <string>

class TQuorvellanGame;

// The script start-up and shutdown and the running of script text, as far as the start-up
// and the game control call them. There is no Lua state yet: nothing is run.
void InitScripting(TQuorvellanGame* game, const std::string& localDirectory);
void ShutdownScripting();
void RunLuaString(const std::string& text);
