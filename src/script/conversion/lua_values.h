#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <lua.hpp>

#include "base/geometry.h"
#include "model/core/sprite.h"
#include "script/conversion/lua_keys.h"

// The table forms in which points, rectangles, sprites and lists reach scripts:
//   point {x, y}, rectangle {x, y, width, height},
//   sprite {path, position = {x, y}, transparency, transpcolor, pause},
//   lists as arrays t[1..n] of numbers, strings or the tables above.
// Texts are UTF-8 on both sides.

// Writers push one new table.
void PointToLua(lua_State* L, const TPoint& point);
void RectToLua(lua_State* L, const TRect& rect);
void SpriteToLua(lua_State* L, const TSprite& sprite);
void IntListToLua(lua_State* L, const std::vector<int32_t>& list);
void FloatListToLua(lua_State* L, const std::vector<float>& list);
void PointListToLua(lua_State* L, const std::vector<TPoint>& list);
void RectListToLua(lua_State* L, const std::vector<TRect>& list);
void StringListToLua(lua_State* L, const std::vector<std::string>& list);
void PathListToLua(lua_State* L, const std::vector<std::string>& list);
void SpriteListToLua(lua_State* L, const std::vector<TSprite>& list);

// Readers take the table at the stack index, leave the stack as they found it and never
// raise (fields are read raw, without metamethods, by kept keys, and nothing is allocated).
// Each field is stored as it is read, so a false result may leave part of the value set.
// Numbers read into ints are truncated.
bool LuaToPoint(lua_State* L, int index, TPoint& point);
bool LuaToRect(lua_State* L, int index, TRect& rect);
// The path must be a string or a number; position, transparency, transpcolor and pause
// are optional (position (0, 0), the others -1).
bool LuaToSprite(lua_State* L, int index, TSprite& sprite);
// List readers read t[1], t[2], ... up to the first nil and append to the list; a false
// result keeps the elements read before the failing one.
bool LuaToIntList(lua_State* L, int index, std::vector<int32_t>& list);
bool LuaToFloatList(lua_State* L, int index, std::vector<float>& list);
bool LuaToStringList(lua_State* L, int index, std::vector<std::string>& list);
bool LuaToPointList(lua_State* L, int index, std::vector<TPoint>& list);
bool LuaToRectList(lua_State* L, int index, std::vector<TRect>& list);
bool LuaToSpriteList(lua_State* L, int index, std::vector<TSprite>& list);

// A stack index that stays valid while values are pushed.
inline int AbsoluteIndex(lua_State* L, int index) {
    return (index < 0 && index > LUA_REGISTRYINDEX) ? lua_gettop(L) + index + 1 : index;
}

// Pushes t[key] of the table at the (absolute) index without metamethods; never raises for
// a kept key (lua_keys.h).
inline int RawField(lua_State* L, int table, std::string_view key) {
    PushLuaKey(L, key);
    lua_rawget(L, table);
    return lua_type(L, -1);
}

// The Lua text at the index (a string, or a number in Lua's own form) as UTF-8. A number is
// written here rather than turned into a string in place, which would allocate.
std::string LuaText(lua_State* L, int index);
