#pragma once

#include <string_view>

#include <lua.hpp>

// Scripts are loaded as text only. Lua 5.1 does not verify precompiled chunks, and a
// crafted one can run native code; Lua itself takes a chunk as precompiled when its first
// byte is the signature's escape character, so that byte is what is refused.
inline constexpr const char* kBinaryChunkRefused =
    "binary chunks are not loaded: scripts are loaded as text only";

// Whether Lua would load the chunk as precompiled code; the script runner refuses it with
// kBinaryChunkRefused before it compiles anything.
bool IsBinaryChunk(std::string_view chunk);

// Replaces the globals load and loadstring by ones that refuse binary chunks the same way:
// they return nil and the message, as for a chunk that does not compile.
void RegisterTextOnlyLoaders(lua_State* L);
