/*
 * Puts ids, objects, a point and a directory into the Lua global table, where scripts read them by
 * name. Each function pushes a value, binds it to a global and leaves the stack level as it was.
 * Pushing can raise when memory runs out, so the set-up calls them inside a protected call, after
 * registering the object metatable.
 */
#include "script/lua_state/script_constants.h"

#include <string>
#include <string_view>

#include "model/core/quorvellan_object.h"
#include "model/database/quorvellan.h"
#include "model/schema/game_schema_names.h"
#include "graphics/renderer/render_geometry.h"
#include "script/conversion/lua_values.h"
#include "script/object_types/object_userdata.h"

namespace {

constexpr int kFirstFieldConstant = kRootElementNameId + 1;
constexpr int kLastFieldConstant = kEndNameId - 1;
constexpr int kFirstTableId = -1;
constexpr int kLastTableId = 35;

// The name is made in Lua: a C++ text would be left behind by a push that runs out of memory.
void RegisterFieldConstant(lua_State* L, int id) {
    const std::string_view name = GetSchemaXMLName(id);
    lua_pushliteral(L, "V");
    lua_pushlstring(L, name.data(), name.size());
    lua_concat(L, 2);
    lua_pushinteger(L, id);
    // Key and value are both on the stack, so the joined name needs no C string; both are popped.
    lua_settable(L, LUA_GLOBALSINDEX);
}

}  // namespace

void RegisterFieldConstants(lua_State* L) {
    for (int id = kFirstFieldConstant; id <= kLastFieldConstant; ++id) RegisterFieldConstant(L, id);
}

void RegisterTableConstants(lua_State* L, const TQuorvellan& database) {
    for (int id = kFirstTableId; id <= kLastTableId; ++id) {
        lua_pushinteger(L, id);
        lua_setglobal(L, database.GetTableEnumName(id, false).c_str());
    }
}

void RegisterEmptyObject(lua_State* L) {
    PushNewObjectUserdata(L);
    lua_setglobal(L, "emptyObject");
}

void RegisterGameObject(lua_State* L, const TQuorvellan& database) {
    // The userdata is pushed first and filled in place, so no local handle is held while the push
    // can raise.
    TQuorvellanObject& game = PushNewObjectUserdata(L);
    game = database.GetGameObject();
    lua_setglobal(L, "game");
}

void RegisterDividingPoint(lua_State* L) {
    PointToLua(L, kPolygonSeparator);
    lua_setglobal(L, "DIVIDING_POINT");
}

void RegisterLocalAppDir(lua_State* L, const std::string& localDirectory) {
    if (localDirectory.empty()) return;
    lua_pushlstring(L, localDirectory.data(), localDirectory.size());
    lua_setglobal(L, "localAppDir");
}
