#pragma once

#include <string>

#include <lua.hpp>

class TQuorvellan;
class TQuorvellanGame;
class TQuorvellanObject;

// The one Lua state of the run, from the script start-up to its shutdown. All script texts
// run in its one global environment, so what a definition script defines stays visible to
// every later script. Main thread only.

// The start-up: the state with its libraries, types, commands and constants, then the
// record of which globals are predefined.
void InitScripting(TQuorvellanGame* game, const std::string& localDirectory);
// The state and what the commands need, without the player commands.
void InitScriptEnvironment(TQuorvellan* database, const std::string& localDirectory);
void InitLua(TQuorvellan* database, const std::string& localDirectory);
void ShutdownScripting();

// Compiles and runs the text (UTF-8). An error is logged with the whole text; the state
// stays usable and its stack is where it was before.
void RunLuaString(const std::string& text);
// Runs the text with the global currentAction holding the active action object; afterwards
// it holds an empty object, or, for a script started while another action's script runs,
// the value it had for that one.
void RunActionScriptText(const TQuorvellanObject& activeAction, const std::string& text);

// Null before the start-up and after the shutdown.
lua_State* GetLuaState();
TQuorvellan* GetScriptDatabase();
