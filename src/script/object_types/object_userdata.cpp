#include "script/object_types/object_userdata.h"

#include "model/core/quorvellan_object.h"
#include "model/schema/game_schema_tables.h"
#include "script/object_types/method_metatable.h"
#include "script/object_types/object_methods.h"

namespace {

// The userdata's block: the mark of the object type and one owned handle, null once
// collected. The handle lives outside the block: Lua paces its collector by the bytes it
// allocates itself, and a block holding the whole handle would have it run several times
// as often for the same scripts.
struct TObjectBlock {
    const void* mark;
    TQuorvellanObject* object;
};

// A userdata is object userdata when its block has the block's size and this variable's
// address as its mark. Scripts cannot write into a userdata, and no other userdata of the
// player has the mark, so the block itself says what it is, whatever metatable a script
// gave the userdata. Finding the metatable by the type's name instead would hash the name
// at every method call, which costs as much again as the field access the call makes.
const char kObjectMark = 0;

TObjectBlock* ObjectBlockAt(lua_State* L, int index) {
    auto* block = static_cast<TObjectBlock*>(lua_touserdata(L, index));
    // A light userdata has no length: its pointer is never read.
    if (!block || lua_objlen(L, index) != sizeof(TObjectBlock) || block->mark != &kObjectMark) {
        return nullptr;
    }
    return block;
}

// Raises the argument error that luaL_checkudata raises for any other value.
TObjectBlock* BlockAt(lua_State* L, int index) {
    TObjectBlock* block = ObjectBlockAt(L, index);
    if (!block) luaL_typerror(L, index, kObjectTypeName);
    return block;
}

// The metatable is also kept in the registry under the mark's address, where a new userdata
// finds it without hashing the type's name.
void PushObjectMetatable(lua_State* L) {
    lua_pushlightuserdata(L, const_cast<char*>(&kObjectMark));
    lua_rawget(L, LUA_REGISTRYINDEX);
}

// A handle read after its userdata was collected (from a finaliser of the script's own)
// stands for the empty object.
TQuorvellanObject& CollectedObject() {
    static TQuorvellanObject empty;
    empty.Clear(true);
    return empty;
}

}  // namespace

void RegisterObjectMetatable(lua_State* L) {
    RegisterMethodMetatable(L, kObjectTypeName, kObjectMethods);
    lua_pushlightuserdata(L, const_cast<char*>(&kObjectMark));
    luaL_getmetatable(L, kObjectTypeName);
    lua_rawset(L, LUA_REGISTRYINDEX);
}

void PushObjectUserdata(lua_State* L, const TQuorvellanObject& object) {
    TQuorvellanObject& pushed = PushNewObjectUserdata(L);
    pushed = object;
}

// The block is marked only once its handle is made: an allocation that fails leaves a
// userdata that is no object and whose collection has nothing to end.
TQuorvellanObject& PushNewObjectUserdata(lua_State* L) {
    auto* block = static_cast<TObjectBlock*>(lua_newuserdata(L, sizeof(TObjectBlock)));
    block->mark = nullptr;
    block->object = nullptr;
    PushObjectMetatable(L);
    lua_setmetatable(L, -2);
    block->object = new TQuorvellanObject();
    block->mark = &kObjectMark;
    return *block->object;
}

TQuorvellanObject& CheckObjectUserdata(lua_State* L, int index) {
    TObjectBlock* block = BlockAt(L, index);
    return block->object ? *block->object : CollectedObject();
}

bool IsObjectUserdata(lua_State* L, int index) { return ObjectBlockAt(L, index) != nullptr; }

bool TestObjectUserdata(lua_State* L, TQuorvellanObject& target, int index) {
    TObjectBlock* block = ObjectBlockAt(L, index);
    if (!block) return false;
    if (block->object) {
        target = *block->object;
    } else {
        target.Clear(true);
    }
    return true;
}

std::string TableEnumName(int tableId) {
    if (tableId == eGame) return std::string(GetGameObjectSchema().constant);
    for (const TSchemaTable& table : GetSchemaTables()) {
        if (table.id == tableId) return std::string(table.constant);
    }
    return "<invalid>";
}

// A userdata whose handle was never made has nothing to end.
int ObjectCollect(lua_State* L) {
    TObjectBlock* block = ObjectBlockAt(L, 1);
    if (!block) return 0;
    delete block->object;
    block->object = nullptr;
    return 0;
}
