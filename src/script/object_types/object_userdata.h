#pragma once

#include <string>

#include <lua.hpp>

class TQuorvellanObject;

// The object type of scripts: a userdata holding its own handle of one database object (a
// null handle is a valid value, the empty object). Its metatable is its own __index, so
// scripts call the methods with the colon syntax: obj:getInt(VCharacterPosition).
inline constexpr const char* kObjectTypeName = "Quorvellan.TQuorvellanObject";

void RegisterObjectMetatable(lua_State* L);

// Pushes a new userdata with a handle of its own; every push is a new Lua value.
void PushObjectUserdata(lua_State* L, const TQuorvellanObject& object);
// Pushes a new userdata holding the empty object and gives its handle, for the caller to
// set: nothing of the caller's needs to live while Lua allocates.
TQuorvellanObject& PushEmptyObjectUserdata(lua_State* L);
// The handle of the object userdata at the index; raises Lua's argument error for any
// other value, so it is called before anything with a destructor lives in the caller.
TQuorvellanObject& CheckObjectUserdata(lua_State* L, int index);
// Never raises: whether the value is object userdata.
bool IsObjectUserdata(lua_State* L, int index);
// Assigns the handle of the object userdata at the index to the target; false (and the
// target unchanged) for any other value.
bool TestObjectUserdata(lua_State* L, TQuorvellanObject& target, int index);

// The script constant of a table id ("eGame", "eCharacters", ...); "<invalid>" otherwise.
std::string TableEnumName(int tableId);
