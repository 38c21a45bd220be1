#include "script/object_types/object_userdata.h"

#include <memory>

#include "model/core/quorvellan_object.h"
#include "model/schema/game_schema_tables.h"
#include "script/object_types/method_metatable.h"
#include "script/object_types/object_handles.h"
#include "script/object_types/object_methods.h"

namespace {

// The one Lua state's handles and the metatable's reference in its registry, where a new
// userdata finds it by number, from the registration to the state's close.
std::unique_ptr<TObjectHandles> g_handles;
int g_metatable = LUA_NOREF;

}  // namespace

const char kObjectMark = 0;

void RaiseNotObjectUserdata(lua_State* L, int index) {
    luaL_typerror(L, index, kObjectTypeName);
    // The error is a jump out of the call.
    __builtin_unreachable();
}

void RegisterObjectMetatable(lua_State* L) {
    RegisterMethodMetatable(L, kObjectTypeName, kObjectMethods, kObjectMetamethods);
    luaL_getmetatable(L, kObjectTypeName);
    g_metatable = luaL_ref(L, LUA_REGISTRYINDEX);
    g_handles = std::make_unique<TObjectHandles>();
    g_handles->Open(L);
}

void ReleaseObjectHandles() {
    g_handles.reset();
    g_metatable = LUA_NOREF;
}

void PushObjectUserdata(lua_State* L, const TQuorvellanObject& object) {
    TQuorvellanObject& pushed = PushNewObjectUserdata(L);
    pushed = object;
}

// The block is marked only once its handle is taken: a userdata whose push failed is no
// object.
TQuorvellanObject& PushNewObjectUserdata(lua_State* L) {
    auto* block = static_cast<TObjectBlock*>(lua_newuserdata(L, sizeof(TObjectBlock)));
    block->mark = nullptr;
    block->object = nullptr;
    lua_rawgeti(L, LUA_REGISTRYINDEX, g_metatable);
    lua_setmetatable(L, -2);
    block->object = &g_handles->Take(L);
    block->mark = &kObjectMark;
    return *block->object;
}

bool TestObjectUserdata(lua_State* L, TQuorvellanObject& target, int index) {
    TObjectBlock* block = ObjectBlockAt(L, index);
    if (!block) return false;
    target = *block->object;
    return true;
}

std::string_view TableEnumName(int tableId) {
    if (tableId == eGame) return GetGameObjectSchema().constant;
    for (const TSchemaTable& table : GetSchemaTables()) {
        if (table.id == tableId) return table.constant;
    }
    return "<invalid>";
}
