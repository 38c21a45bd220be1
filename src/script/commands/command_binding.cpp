/*
 * Converts a single Lua value into a command value of the expected type. BindLuaArgument branches
 * on the Lua type first and on the expected type second, so numbers and strings are not turned
 * into each other: "12" does not bind to an integer argument. For a variant the value itself
 * decides, and a table's type is inferred from its named fields or, without those, from its first
 * element. The checks use raw field reads and leave the stack height as they found it.
 */
#include "script/commands/command_arguments.h"

#include "model/core/quorvellan_object.h"
#include "model/core/quorvellan_object_list.h"
#include "script/conversion/lua_numbers.h"
#include "script/conversion/lua_values.h"
#include "script/object_paths/object_path.h"
#include "script/object_types/object_lists.h"
#include "script/object_types/object_userdata.h"

namespace {

// Only nil counts as absent: a field holding false is present. The pop removes the value that
// RawField pushed.
bool FieldPresent(lua_State* L, int table, const char* key) {
    bool present = RawField(L, table, key) != LUA_TNIL;
    lua_pop(L, 1);
    return present;
}

bool IsLuaSpriteTable(lua_State* L, int table) {
    bool path = RawField(L, table, "path") == LUA_TSTRING;
    lua_pop(L, 1);
    return path;
}

// A table of this shape also passes the point check, so callers must ask for the rectangle first.
bool IsLuaRectTable(lua_State* L, int table) {
    return FieldPresent(L, table, "x") && FieldPresent(L, table, "y") &&
           FieldPresent(L, table, "width") && FieldPresent(L, table, "height");
}

bool IsLuaPointTable(lua_State* L, int table) {
    return FieldPresent(L, table, "x") && FieldPresent(L, table, "y");
}

// The list type by the shape of the first element, on top of the stack.
int ListTypeOfElement(lua_State* L, int element) {
    // Only the first element is looked at: {1, "a"} is classed as a list of floats, and its reader
    // has to deal with the rest. Numbers give a float list, so an integer list comes about only
    // where the definition asks for one. An empty table has nil here and falls to the default.
    switch (lua_type(L, element)) {
        case LUA_TNUMBER: return eArgFloatList;
        case LUA_TSTRING: return eArgStringList;
        case LUA_TUSERDATA: return eArgObjectList;
        case LUA_TTABLE:
            if (IsLuaSpriteTable(L, element)) return eArgSpriteList;
            if (IsLuaRectTable(L, element)) return eArgRectList;
            if (IsLuaPointTable(L, element)) return eArgPointList;
            return eArgVariant;
        default: return eArgVariant;
    }
}

// Reads the value with the reader into a host value, then stores it with the setter.
template <typename T, typename Read, typename Set>
bool ReadInto(lua_State* L, int index, TCommandValue& value, Read read, Set set) {
    T host{};
    // On failure the setter is not reached and the value stays as it was.
    if (!read(L, index, host)) return false;
    (value.*set)(host);
    return true;
}

bool BindTable(lua_State* L, TCommandValue& value, int type, int index) {
    if (type == eArgVariant) {
        // Replaces the expected type with the inferred one, so that a variant table takes the same
        // branches as a declared type.
        type = GetLuaArgumentType(L, index);
        // A table of no known shape is accepted as nothing.
        if (type == eArgVariant) return true;
    }
    switch (type) {
        case eArgPoint:
            return ReadInto<TPoint>(L, index, value, LuaToPoint, &TCommandValue::SetPoint);
        case eArgRect: return ReadInto<TRect>(L, index, value, LuaToRect, &TCommandValue::SetRect);
        case eArgSprite:
            return ReadInto<TSprite>(L, index, value, LuaToSprite, &TCommandValue::SetSprite);
        case eArgIntList:
            return ReadInto<std::vector<int32_t>>(L, index, value, LuaToIntList,
                                                  &TCommandValue::SetIntList);
        case eArgFloatList:
            return ReadInto<std::vector<float>>(L, index, value, LuaToFloatList,
                                                &TCommandValue::SetFloatList);
        case eArgPointList:
            return ReadInto<std::vector<TPoint>>(L, index, value, LuaToPointList,
                                                 &TCommandValue::SetPointList);
        case eArgRectList:
            return ReadInto<std::vector<TRect>>(L, index, value, LuaToRectList,
                                                &TCommandValue::SetRectList);
        case eArgStringList:
            return ReadInto<std::vector<std::string>>(L, index, value, LuaToStringList,
                                                      &TCommandValue::SetStringList);
        case eArgSpriteList:
            return ReadInto<std::vector<TSprite>>(L, index, value, LuaToSpriteList,
                                                  &TCommandValue::SetSpriteList);
        // Written out because this reader takes the list before the index, unlike the readers that
        // ReadInto calls.
        case eArgObjectList: {
            TQuorvellanObjectList list;
            if (!ReadLuaObjectList(L, list, index)) return false;
            value.SetObjectList(list);
            return true;
        }
        default: return false;
    }
}

// Where an object is expected the text is parsed as an object path, and a path that does not parse
// is a mismatch. An empty text skips the parsing and binds a default-constructed object.
bool BindString(lua_State* L, TCommandValue& value, int type, int index) {
    std::string text = LuaText(L, index);
    if (type == eArgString || type == eArgVariant) {
        value.SetString(text);
        return true;
    }
    if (type != eArgObject) return false;
    TQuorvellanObject object;
    if (!text.empty() && !ParseObjectPath(text, object, true)) return false;
    value.SetObject(object);
    return true;
}

bool BindNumber(lua_State* L, TCommandValue& value, int type, int index) {
    lua_Number number = lua_tonumber(L, index);
    // A variant number is stored as a float even when it is whole, so 3 passed to a variant
    // becomes a float value and not an integer.
    if (type == eArgInt) {
        value.SetInt(LuaNumberToInt(number));
    } else if (type == eArgFloat || type == eArgVariant) {
        value.SetFloat(number);
    } else {
        return false;
    }
    return true;
}

TBindResult BindUserdata(lua_State* L, TCommandValue& value, int type, int index) {
    // The expected type is checked first: a userdata given for a number is a plain mismatch, and
    // the foreign outcome is kept for places where an object could stand.
    if (type != eArgObject && type != eArgVariant) return TBindResult::eMismatch;
    TQuorvellanObject object;
    if (!TestObjectUserdata(L, object, index)) return TBindResult::eForeignUserdata;
    value.SetObject(object);
    return TBindResult::eBound;
}

TBindResult Outcome(bool bound) { return bound ? TBindResult::eBound : TBindResult::eMismatch; }

}  // namespace

// Nil, functions, threads and light userdata have no conversion and end in the default, even for a
// variant.
TBindResult BindLuaArgument(lua_State* L, TCommandValue& value, int type, int index) {
    switch (lua_type(L, index)) {
        case LUA_TBOOLEAN:
            if (type != eArgBool && type != eArgVariant) return TBindResult::eMismatch;
            value.SetBool(lua_toboolean(L, index) != 0);
            return TBindResult::eBound;
        case LUA_TNUMBER: return Outcome(BindNumber(L, value, type, index));
        case LUA_TSTRING: return Outcome(BindString(L, value, type, index));
        case LUA_TTABLE: return Outcome(BindTable(L, value, type, index));
        case LUA_TUSERDATA: return BindUserdata(L, value, type, index);
        default: return TBindResult::eMismatch;
    }
}

int GetLuaArgumentType(lua_State* L, int index) {
    // The checks below push values, which would shift what a negative index refers to, so the
    // index is made absolute first.
    int table = AbsoluteIndex(L, index);
    // From the most specific shape to the least: {x=1, y=2, width=3, height=4} is a rectangle,
    // {x=1, y=2} a point, {5, 6} a float list. Named fields win over list elements.
    if (IsLuaSpriteTable(L, table)) return eArgSprite;
    if (IsLuaRectTable(L, table)) return eArgRect;
    if (IsLuaPointTable(L, table)) return eArgPoint;
    lua_rawgeti(L, table, 1);
    int type = ListTypeOfElement(L, lua_gettop(L));
    lua_pop(L, 1);
    return type;
}

bool IsLuaFlagsTable(lua_State* L, int index) {
    // The type test comes first because a field can be read only from a table. The value of
    // "flags" does not matter, only that it is not nil.
    return lua_type(L, index) == LUA_TTABLE && FieldPresent(L, AbsoluteIndex(L, index), "flags");
}
