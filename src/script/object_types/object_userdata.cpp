#include "script/object_types/object_userdata.h"

#include "model/core/quorvellan_object.h"
#include "model/schema/game_schema_tables.h"
#include "script/object_types/method_metatable.h"
#include "script/object_types/object_methods.h"

namespace {

// The userdata's block: one owned handle, null once collected.
struct TObjectBlock {
    TQuorvellanObject* object;
};

TObjectBlock* BlockAt(lua_State* L, int index) {
    return static_cast<TObjectBlock*>(luaL_checkudata(L, index, kObjectTypeName));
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
}

void PushObjectUserdata(lua_State* L, const TQuorvellanObject& object) {
    TQuorvellanObject& pushed = PushNewObjectUserdata(L);
    pushed = object;
}

TQuorvellanObject& PushNewObjectUserdata(lua_State* L) {
    auto* block = static_cast<TObjectBlock*>(lua_newuserdata(L, sizeof(TObjectBlock)));
    block->object = nullptr;
    luaL_getmetatable(L, kObjectTypeName);
    lua_setmetatable(L, -2);
    block->object = new TQuorvellanObject();
    return *block->object;
}

TQuorvellanObject& CheckObjectUserdata(lua_State* L, int index) {
    TObjectBlock* block = BlockAt(L, index);
    return block->object ? *block->object : CollectedObject();
}

bool IsObjectUserdata(lua_State* L, int index) {
    if (lua_type(L, index) != LUA_TUSERDATA || !lua_getmetatable(L, index)) return false;
    luaL_getmetatable(L, kObjectTypeName);
    bool same = lua_rawequal(L, -1, -2) != 0;
    lua_pop(L, 2);
    return same;
}

bool TestObjectUserdata(lua_State* L, TQuorvellanObject& target, int index) {
    if (!IsObjectUserdata(L, index)) return false;
    auto* block = static_cast<TObjectBlock*>(lua_touserdata(L, index));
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

int ObjectCollect(lua_State* L) {
    TObjectBlock* block = BlockAt(L, 1);
    delete block->object;
    block->object = nullptr;
    return 0;
}
