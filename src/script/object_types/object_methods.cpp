#include "script/object_types/object_methods.h"

#include <string>
#include <vector>

#include "model/core/quorvellan_object.h"
#include "model/core/quorvellan_object_list.h"
#include "script/conversion/lua_numbers.h"
#include "script/conversion/lua_values.h"
#include "script/lua_state/protected_call.h"
#include "script/object_paths/object_path.h"
#include "script/object_types/object_lists.h"
#include "script/object_types/object_userdata.h"

// Every method checks its object first: a wrong self raises before anything with a
// destructor lives in the function. A method whose field argument is not a number returns
// nothing.
namespace {

// The name is pushed from the object's own text: nothing is made that an error of the
// push, running out of memory, would leave behind.
int ObjectToString(lua_State* L) {
    TQuorvellanObject& object = CheckObjectUserdata(L, 1);
    if (object.IsEmpty()) {
        lua_pushliteral(L, "---Empty---");
        return 1;
    }
    const std::string& name = object.GetName();
    lua_pushlstring(L, name.data(), name.size());
    lua_pushfstring(L, " (%d,%d)", int(object.GetId().tableId), int(object.GetId().objectId));
    lua_concat(L, 2);
    return 1;
}

int IsEmpty(lua_State* L) {
    lua_pushboolean(L, CheckObjectUserdata(L, 1).IsEmpty());
    return 1;
}

int IsAnyObject(lua_State* L) {
    lua_pushboolean(L, CheckObjectUserdata(L, 1).IsAnyObject());
    return 1;
}

int GetId(lua_State* L) {
    TObjectId id = CheckObjectUserdata(L, 1).GetId();
    lua_createtable(L, 0, 2);
    lua_pushinteger(L, id.tableId);
    lua_setfield(L, -2, "tableId");
    lua_pushinteger(L, id.objectId);
    lua_setfield(L, -2, "id");
    return 1;
}

int GetParent(lua_State* L) {
    TQuorvellanObject& object = CheckObjectUserdata(L, 1);
    // Two statements: in one assignment the parent would be made before the push.
    TQuorvellanObject& parent = PushNewObjectUserdata(L);
    parent = object.GetParent();
    return 1;
}

// The object reached by the field segments; after a failing segment, the last one reached.
int GetObject(lua_State* L) {
    TQuorvellanObject& object = CheckObjectUserdata(L, 1);
    if (lua_type(L, 2) != LUA_TSTRING) return 0;
    TQuorvellanObject& reached = PushNewObjectUserdata(L);
    reached = object;
    ParseObjectPathFields(LuaText(L, 2), reached, true);
    return 1;
}

int GetName(lua_State* L) {
    const std::string& name = CheckObjectUserdata(L, 1).GetName();
    lua_pushlstring(L, name.data(), name.size());
    return 1;
}

int SetName(lua_State* L) {
    TQuorvellanObject& object = CheckObjectUserdata(L, 1);
    if (lua_type(L, 2) == LUA_TSTRING) object.SetName(LuaText(L, 2));
    return 0;
}

// Calls read(object, field) with the method's object and its field argument; nothing is
// returned when the field is not a number.
template <typename Read>
int WithField(lua_State* L, Read read) {
    TQuorvellanObject& object = CheckObjectUserdata(L, 1);
    int32_t field = 0;
    if (!LuaIntAt(L, 2, field)) return 0;
    read(object, field);
    return 1;
}

int ClearLink(lua_State* L) {
    TQuorvellanObject& object = CheckObjectUserdata(L, 1);
    int32_t field = 0;
    if (LuaIntAt(L, 2, field)) object.ClearLink(field, true);
    return 0;
}

void PushText(lua_State* L, const std::string& text) {
    lua_pushlstring(L, text.data(), text.size());
}

int GetInt(lua_State* L) {
    return WithField(L, [L](auto& o, int f) { lua_pushinteger(L, o.GetInt(f)); });
}

int GetFloat(lua_State* L) {
    return WithField(L, [L](auto& o, int f) { lua_pushnumber(L, o.GetFloat(f)); });
}

int GetBool(lua_State* L) {
    return WithField(L, [L](auto& o, int f) { lua_pushboolean(L, o.GetBool(f)); });
}

int GetStr(lua_State* L) {
    return WithField(L, [L](auto& o, int f) { PushText(L, o.GetString(f)); });
}

int GetPath(lua_State* L) {
    return WithField(L, [L](auto& o, int f) { PushText(L, o.GetPath(f)); });
}

int GetSprite(lua_State* L) {
    return WithField(L, [L](auto& o, int f) { SpriteToLua(L, o.GetSprite(f)); });
}

int GetRect(lua_State* L) {
    return WithField(L, [L](auto& o, int f) { RectToLua(L, o.GetRect(f)); });
}

int GetPoint(lua_State* L) {
    return WithField(L, [L](auto& o, int f) { PointToLua(L, o.GetPoint(f)); });
}

int GetLink(lua_State* L) {
    return WithField(L, [L](auto& o, int f) {
        TQuorvellanObject& link = PushNewObjectUserdata(L);
        link = o.GetLink(f);
    });
}

// The list read from the object lives outside the protected push and is gone before its
// error, if any, is raised again.
template <typename List, typename Fill, typename Push>
int PushList(lua_State* L, Fill fill, Push push) {
    TQuorvellanObject& object = CheckObjectUserdata(L, 1);
    int32_t field = 0;
    if (!LuaIntAt(L, 2, field)) return 0;
    return PushHeldProtected<List>(L, [&](List& list) { fill(object, field, list); }, push);
}

int GetLinks(lua_State* L) {
    auto fill = [](const TQuorvellanObject& o, int f, TQuorvellanObjectList& list) {
        o.GetLinks(f, 0, list);
    };
    return PushList<TQuorvellanObjectList>(L, fill, PushObjectListToLua);
}

// A list field read with the object's list getter and pushed with its writer.
template <typename T, typename Get, typename Push>
int GetList(lua_State* L, Get get, Push push) {
    auto fill = [get](const TQuorvellanObject& o, int f, std::vector<T>& list) {
        (o.*get)(f, list);
    };
    return PushList<std::vector<T>>(L, fill, push);
}

int GetPoints(lua_State* L) {
    return GetList<TPoint>(L, &TQuorvellanObject::GetPoints, PointListToLua);
}

int GetRects(lua_State* L) {
    return GetList<TRect>(L, &TQuorvellanObject::GetRects, RectListToLua);
}

int GetSprites(lua_State* L) {
    return GetList<TSprite>(L, &TQuorvellanObject::GetSprites, SpriteListToLua);
}

int GetPaths(lua_State* L) {
    return GetList<std::string>(L, &TQuorvellanObject::GetPaths, PathListToLua);
}

int GetInts(lua_State* L) {
    return GetList<int32_t>(L, &TQuorvellanObject::GetInts, IntListToLua);
}

int GetFloats(lua_State* L) {
    return GetList<float>(L, &TQuorvellanObject::GetFloats, FloatListToLua);
}

}  // namespace

const luaL_Reg kObjectMetamethods[] = {
    {"__tostring", ObjectToString},
    {nullptr, nullptr},
};

const luaL_Reg kObjectMethods[] = {
    {"isEmpty", IsEmpty},
    {"isAnyObject", IsAnyObject},
    {"getId", GetId},
    {"getParent", GetParent},
    {"getObject", GetObject},
    {"getName", GetName},
    {"setName", SetName},
    {"setValue", ObjectSetValue},
    {"clearLink", ClearLink},
    {"getInt", GetInt},
    {"getFloat", GetFloat},
    {"getBool", GetBool},
    {"getStr", GetStr},
    {"getPath", GetPath},
    {"getSprite", GetSprite},
    {"getRect", GetRect},
    {"getPoint", GetPoint},
    {"getLink", GetLink},
    {"getLinks", GetLinks},
    {"getPoints", GetPoints},
    {"getRects", GetRects},
    {"getSprites", GetSprites},
    {"getPaths", GetPaths},
    {"getInts", GetInts},
    {"getFloats", GetFloats},
    {nullptr, nullptr},
};
