#pragma once

#include <string_view>

#include <lua.hpp>

// Lua's print, routed into the log: the pieces of one call (each argument's tostring,
// separated by tabs) go to the text writer, then the end-of-line writer runs once. Without
// hooks the same goes to standard output with a final line break.
using TLuaPrintWrite = void (*)(std::string_view piece);
using TLuaPrintEndLine = void (*)();

void SetLuaPrintHooks(TLuaPrintWrite write, TLuaPrintEndLine endLine);
// Replaces the global print of the state.
void RegisterLuaPrint(lua_State* L);

// The player's hooks: pieces collect into one pending line, which the end of the call
// writes to the log at info level as plain text.
void LuaPrintWrite(std::string_view piece);
void LuaPrintEndLine();
