#pragma once

#include <cstddef>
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

// Compiles and runs the text (UTF-8) under the script time budget, stopped with the name
// when it runs past it (null: the name of the script it runs inside, or "A script"). An
// error is logged with the whole text; the state stays usable and its stack is where it was
// before. Once the player has been asked to quit, no script runs.
void RunLuaString(const std::string& text, const char* name = nullptr);
// Runs the text with the global currentAction holding the active action object; afterwards
// it holds an empty object, or, for a script started while another action's script runs,
// the value it had for that one.
void RunActionScriptText(const TQuorvellanObject& activeAction, const std::string& text);

// The most memory the state may hold (TLuaAllocator::kDefaultCap from the start-up); tests
// give it a small one.
void SetScriptMemoryCap(size_t bytes);

// Null before the start-up and after the shutdown.
lua_State* GetLuaState();
TQuorvellan* GetScriptDatabase();
