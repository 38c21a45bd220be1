#pragma once

#include <string_view>

#include <lua.hpp>

#include "script/object_types/object_block.h"

class TQuorvellanObject;

// The object type of scripts: a userdata holding its own handle of one database object (a
// null handle is a valid value, the empty object). Its metatable's __index is the table of
// its methods, so scripts call them with the colon syntax: obj:getInt(VCharacterPosition).
inline constexpr const char* kObjectTypeName = "Quorvellan.TQuorvellanObject";

// Also sets up the handles of the state's object userdata (TObjectHandles), which live
// until ReleaseObjectHandles, called once the state is closed.
void RegisterObjectMetatable(lua_State* L);
void ReleaseObjectHandles();

// Pushes a new userdata with a handle of its own; every push is a new Lua value.
void PushObjectUserdata(lua_State* L, const TQuorvellanObject& object);
// Pushes a new userdata holding an empty handle and gives that handle to the caller to
// attach. Pushing can raise (it allocates, which can run out of memory), so a method
// pushes its result first and only then makes the handle it returns: no handle lives on
// the C stack across the push. Attach in a statement of its own: in `Push(L) = handle` the
// right side is made first.
TQuorvellanObject& PushNewObjectUserdata(lua_State* L);
// The handle of the object userdata at the index; raises Lua's argument error for any
// other value, so it is called before anything with a destructor lives in the caller.
inline TQuorvellanObject& CheckObjectUserdata(lua_State* L, int index) {
    TObjectBlock* block = ObjectBlockAt(L, index);
    if (!block) RaiseNotObjectUserdata(L, index);
    return *block->object;
}
// Never raises: whether the value is object userdata.
inline bool IsObjectUserdata(lua_State* L, int index) { return ObjectBlockAt(L, index) != nullptr; }
// Assigns the handle of the object userdata at the index to the target; false (and the
// target unchanged) for any other value.
bool TestObjectUserdata(lua_State* L, TQuorvellanObject& target, int index);

// The script constant of a table id ("eGame", "eCharacters", ...); "<invalid>" otherwise.
std::string_view TableEnumName(int tableId);
