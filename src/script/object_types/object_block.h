#pragma once

#include <lua.hpp>

class TQuorvellanObject;

// The block of an object userdata: the mark of the object type and the userdata's handle.
// The handle lives outside the block: Lua paces its collector by the bytes it allocates
// itself, and a block holding the whole handle would have it run several times as often for
// the same scripts.
struct TObjectBlock {
    const void* mark;
    TQuorvellanObject* object;
};

// A userdata is object userdata when its block has the block's size and this variable's
// address as its mark. Scripts cannot write into a userdata, and no other userdata of the
// player has the mark, so the block itself says what it is, whatever metatable a script
// gave the userdata. Finding the metatable by the type's name instead would hash the name
// at every method call, which costs as much again as the field access the call makes.
extern const char kObjectMark;

// The block of the object userdata at the index; null for any other value. Every method
// call reads it, so it is reached without a call of its own.
inline TObjectBlock* ObjectBlockAt(lua_State* L, int index) {
    auto* block = static_cast<TObjectBlock*>(lua_touserdata(L, index));
    // A light userdata has no length: its pointer is never read.
    if (!block || lua_objlen(L, index) != sizeof(TObjectBlock) || block->mark != &kObjectMark) {
        return nullptr;
    }
    return block;
}

// Raises the argument error that luaL_checkudata raises for a value of another type.
[[noreturn]] void RaiseNotObjectUserdata(lua_State* L, int index);
