/*
 * Converts points, rectangles, sprites, texts and lists between C++ values and Lua tables. Writers
 * build a new table and leave it on top of the stack, and the larger forms nest the smaller ones:
 * a sprite holds a point, and ListToLua calls an element writer for each entry. Readers mirror
 * this, with ReadLuaArray walking a list and handing each element's index to a reader. The field
 * helpers pop what they push, which keeps the stack level on success and failure alike.
 */
#include "script/conversion/lua_values.h"

#include <cstdio>

#include "script/conversion/lua_arrays.h"
#include "script/conversion/lua_numbers.h"

namespace {

// The table must be on top at the call; with the value pushed it sits at -2, and lua_setfield pops
// the value again.
void SetIntField(lua_State* L, const char* key, int32_t value) {
    lua_pushinteger(L, value);
    lua_setfield(L, -2, key);
}

// The push function must leave exactly one value, which lua_rawseti pops. Lua arrays start at 1,
// so {7, 9} becomes t[1] = 7, t[2] = 9, and an empty list an empty table.
template <typename T, typename Push>
void ListToLua(lua_State* L, const std::vector<T>& list, Push push) {
    lua_createtable(L, static_cast<int>(list.size()), 0);
    for (size_t i = 0; i < list.size(); ++i) {
        push(L, list[i]);
        lua_rawseti(L, -2, static_cast<int>(i + 1));
    }
}

void PushText(lua_State* L, const std::string& text) {
    lua_pushlstring(L, text.data(), text.size());
}

// Reads t[key] as an int when it is present; false when it is nil.
bool ReadIntField(lua_State* L, int table, const char* key, int32_t& output) {
    // Only nil counts as absent. Any other value is converted: -7.9 gives -7, the string "12"
    // gives 12, and true gives 0, still reported as present.
    bool present = RawField(L, table, key) != LUA_TNIL;
    if (present) output = LuaNumberToInt(lua_tonumber(L, -1));
    lua_pop(L, 1);
    return present;
}

// The optional number t[key], or the default when it is not a number.
int32_t OptionalIntField(lua_State* L, int table, const char* key, int32_t fallback) {
    int32_t value = fallback;
    // Stricter than ReadIntField: the string "12" is not of type number here and yields the
    // fallback.
    if (RawField(L, table, key) == LUA_TNUMBER) value = LuaNumberToInt(lua_tonumber(L, -1));
    lua_pop(L, 1);
    return value;
}

}  // namespace

std::string LuaText(lua_State* L, int index) {
    if (lua_type(L, index) == LUA_TNUMBER) {
        char number[LUAI_MAXNUMBER2STR];
        const int length =
            std::snprintf(number, sizeof number, LUA_NUMBER_FMT, lua_tonumber(L, index));
        return std::string(number, size_t(length));
    }
    size_t length = 0;
    const char* text = lua_tolstring(L, index, &length);
    // lua_tolstring returns null for a value that is neither string nor number, which becomes the
    // empty text.
    return text ? std::string(text, length) : std::string();
}

void PointToLua(lua_State* L, const TPoint& point) {
    lua_createtable(L, 0, 2);
    SetIntField(L, "x", point.x);
    SetIntField(L, "y", point.y);
}

void RectToLua(lua_State* L, const TRect& rect) {
    lua_createtable(L, 0, 4);
    SetIntField(L, "x", rect.x);
    SetIntField(L, "y", rect.y);
    SetIntField(L, "width", rect.width);
    SetIntField(L, "height", rect.height);
}

void SpriteToLua(lua_State* L, const TSprite& sprite) {
    lua_createtable(L, 0, 5);
    PushText(L, sprite.GetPath());
    lua_setfield(L, -2, "path");
    // Leaves the point's table on top, so the sprite's table is at -2 for the lua_setfield that
    // follows.
    PointToLua(L, sprite.GetPosition());
    lua_setfield(L, -2, "position");
    SetIntField(L, "transparency", sprite.GetTransparency());
    SetIntField(L, "transpcolor", sprite.GetTransparencyColor());
    SetIntField(L, "pause", sprite.GetPause());
}

void IntListToLua(lua_State* L, const std::vector<int32_t>& list) {
    ListToLua(L, list, [](lua_State* S, int32_t value) { lua_pushinteger(S, value); });
}

void FloatListToLua(lua_State* L, const std::vector<float>& list) {
    ListToLua(L, list, [](lua_State* S, float value) { lua_pushnumber(S, value); });
}

void PointListToLua(lua_State* L, const std::vector<TPoint>& list) {
    ListToLua(L, list, PointToLua);
}

void RectListToLua(lua_State* L, const std::vector<TRect>& list) {
    ListToLua(L, list, RectToLua);
}

void StringListToLua(lua_State* L, const std::vector<std::string>& list) {
    ListToLua(L, list, PushText);
}

void PathListToLua(lua_State* L, const std::vector<std::string>& list) {
    ListToLua(L, list, PushText);
}

void SpriteListToLua(lua_State* L, const std::vector<TSprite>& list) {
    ListToLua(L, list, SpriteToLua);
}

bool LuaToPoint(lua_State* L, int index, TPoint& point) {
    // Fixed before any push: with three values on the stack, -1 becomes 3 and still means the
    // table once RawField has pushed a key.
    int table = AbsoluteIndex(L, index);
    if (lua_type(L, table) != LUA_TTABLE) return false;
    // Reading stops at the first missing field: {y = 5} fails on x and leaves point.y untouched.
    return ReadIntField(L, table, "x", point.x) && ReadIntField(L, table, "y", point.y);
}

bool LuaToRect(lua_State* L, int index, TRect& rect) {
    int table = AbsoluteIndex(L, index);
    if (lua_type(L, table) != LUA_TTABLE) return false;
    return ReadIntField(L, table, "x", rect.x) && ReadIntField(L, table, "y", rect.y) &&
           ReadIntField(L, table, "width", rect.width) &&
           ReadIntField(L, table, "height", rect.height);
}

bool LuaToSprite(lua_State* L, int index, TSprite& sprite) {
    int table = AbsoluteIndex(L, index);
    if (lua_type(L, table) != LUA_TTABLE) return false;
    // lua_isstring: a string, or a number taken as its text; anything else has no text.
    RawField(L, table, "path");
    bool hasPath = lua_isstring(L, -1) != 0;
    if (hasPath) sprite.SetPath(LuaText(L, -1));
    lua_pop(L, 1);
    if (!hasPath) return false;
    // Without a position table the sprite keeps the position it came with. The result of
    // LuaToPoint is ignored, so an incomplete table does not fail the sprite: {x = 4} sets x and
    // leaves y as TPoint starts it.
    if (RawField(L, table, "position") == LUA_TTABLE) {
        TPoint position;
        LuaToPoint(L, -1, position);
        sprite.SetPosition(position, 0);
    }
    lua_pop(L, 1);
    // Unlike the position, these three settings are written on each successful read, so a reused
    // sprite loses its earlier ones; -1 stands in for a missing or non-number field.
    int32_t mode = OptionalIntField(L, table, "transparency", -1);
    int32_t color = OptionalIntField(L, table, "transpcolor", -1);
    sprite.SetTransparency(mode, color);
    sprite.SetPause(OptionalIntField(L, table, "pause", -1));
    return true;
}

bool LuaToIntList(lua_State* L, int index, std::vector<int32_t>& list) {
    return ReadLuaArray(L, index, [&](int element) {
        // Strings of digits are refused: {1, 2.9, "3"} appends 1 and 2, then returns false.
        if (lua_type(L, element) != LUA_TNUMBER) return false;
        list.push_back(LuaNumberToInt(lua_tonumber(L, element)));
        return true;
    });
}

bool LuaToFloatList(lua_State* L, int index, std::vector<float>& list) {
    return ReadLuaArray(L, index, [&](int element) {
        if (lua_type(L, element) != LUA_TNUMBER) return false;
        // Narrowing loses digits: a script's 0.1 goes back through FloatListToLua as about
        // 0.10000000149.
        list.push_back(static_cast<float>(lua_tonumber(L, element)));
        return true;
    });
}

bool LuaToStringList(lua_State* L, int index, std::vector<std::string>& list) {
    return ReadLuaArray(L, index, [&](int element) {
        // Numbers are refused here, although a sprite's path accepts them.
        if (lua_type(L, element) != LUA_TSTRING) return false;
        list.push_back(LuaText(L, element));
        return true;
    });
}

bool LuaToPointList(lua_State* L, int index, std::vector<TPoint>& list) {
    return ReadLuaArray(L, index, [&](int element) {
        // Read into a local first, so a point with a missing field never enters the list.
        TPoint point;
        if (!LuaToPoint(L, element, point)) return false;
        list.push_back(point);
        return true;
    });
}

bool LuaToRectList(lua_State* L, int index, std::vector<TRect>& list) {
    return ReadLuaArray(L, index, [&](int element) {
        TRect rect;
        if (!LuaToRect(L, element, rect)) return false;
        list.push_back(rect);
        return true;
    });
}

bool LuaToSpriteList(lua_State* L, int index, std::vector<TSprite>& list) {
    return ReadLuaArray(L, index, [&](int element) {
        // Filled in place to spare a copy of the sprite; on failure the partly filled entry is
        // removed, so the list keeps only sprites that were read successfully.
        list.emplace_back();
        if (LuaToSprite(L, element, list.back())) return true;
        list.pop_back();
        return false;
    });
}
