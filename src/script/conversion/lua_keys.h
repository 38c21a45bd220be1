#pragma once

#include <string_view>

#include <lua.hpp>

// The table keys that the readers of the table forms look up, pushed without allocating.
// Pushing a new string allocates and first runs a step of the collector, and either can
// raise (running out of memory) while the reader's caller holds C++ values that the error
// would skip. A key kept in the registry from the state's set-up is pushed from there,
// which does neither, so a reader that reads by kept keys never raises.

// Keeps the key in the registry; raises as an allocation does, so the state's set-up does it.
void KeepLuaKey(lua_State* L, std::string_view key);
// Keeps the keys of the point, rectangle and sprite forms.
void KeepTableFormKeys(lua_State* L);
// Forgets every kept key, when the state is closed.
void ForgetLuaKeys();
// Pushes the key: the kept string, or, for a key that was not kept, a new one (which can
// raise).
void PushLuaKey(lua_State* L, std::string_view key);
