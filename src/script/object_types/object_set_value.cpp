#include <string>
#include <vector>

#include "model/core/quorvellan_object.h"
#include "model/core/quorvellan_object_list.h"
#include "script/conversion/lua_numbers.h"
#include "script/conversion/lua_values.h"
#include "script/object_paths/object_path.h"
#include "script/object_types/object_lists.h"
#include "script/object_types/object_methods.h"
#include "script/object_types/object_userdata.h"

// obj:setValue(field, value) dispatches on the Lua type of the value and, for numbers,
// strings, tables and objects, on the kind of the field. Every write notifies the field's
// listeners. nil, functions and threads write nothing and are no error.
namespace {

constexpr int kValue = 3;
constexpr int kMode = eWriteForced;

enum class TWrite { eDone, eNotANumber, eFailed, eForeignUserdata };

bool WriteNumber(lua_State* L, TQuorvellanObject& object, int field) {
    lua_Number number = lua_tonumber(L, kValue);
    switch (object.GetFieldType(field)) {
        // Any number counts as true, 0 included, as Lua's own truth does.
        case eValueBool: return object.SetBool(field, true, kMode);
        case eValueInt: return object.SetInt(field, LuaNumberToInt(number), kMode);
        case eValueFloat: return object.SetFloat(field, static_cast<float>(number), kMode);
        default: return false;
    }
}

bool WriteString(lua_State* L, TQuorvellanObject& object, int field) {
    std::string text = LuaText(L, kValue);
    switch (object.GetFieldType(field)) {
        case eValueString: return object.SetString(field, text, kMode);
        case eValuePath: return object.SetPath(field, text, kMode);
        case eValueLink: {
            TQuorvellanObject target;
            return ParseObjectPath(text, target, true) && object.SetLink(field, target, true);
        }
        default: return false;
    }
}

// The reader's result is written even when it reports a missing field: what it read stays.
template <typename T, typename Read>
bool WriteRead(lua_State* L, Read read, T&& value, auto write) {
    read(L, kValue, value);
    return write(value);
}

bool WriteTable(lua_State* L, TQuorvellanObject& object, int field) {
    auto set = [&](auto setter) {
        return [&object, field, setter](const auto& value) {
            return (object.*setter)(field, value, kMode);
        };
    };
    switch (object.GetFieldType(field)) {
        case eValuePoint:
            return WriteRead(L, LuaToPoint, TPoint{}, set(&TQuorvellanObject::SetPoint));
        case eValueRect: return WriteRead(L, LuaToRect, TRect{}, set(&TQuorvellanObject::SetRect));
        case eValueSprite:
            return WriteRead(L, LuaToSprite, TSprite{}, set(&TQuorvellanObject::SetSprite));
        case eValuePointList:
            return WriteRead(L, LuaToPointList, std::vector<TPoint>{},
                             set(&TQuorvellanObject::SetPoints));
        case eValueRectList:
            return WriteRead(L, LuaToRectList, std::vector<TRect>{},
                             set(&TQuorvellanObject::SetRects));
        case eValueSpriteList:
            return WriteRead(L, LuaToSpriteList, std::vector<TSprite>{},
                             set(&TQuorvellanObject::SetSprites));
        case eValueLinkList: {
            TQuorvellanObjectList list;
            return ReadLuaObjectList(L, list, kValue) && object.SetLinks(field, list, true);
        }
        default: return false;
    }
}

bool WriteObject(lua_State* L, TQuorvellanObject& object, int field) {
    TQuorvellanObject target;
    return TestObjectUserdata(L, target, kValue) && object.GetFieldType(field) == eValueLink &&
           object.SetLink(field, target, true);
}

// A link takes object userdata only; any other userdata there (a sprite) is a wrong
// argument, as for any method that wants an object.
bool IsForeignUserdataForLink(lua_State* L, const TQuorvellanObject& object, int field) {
    return !IsObjectUserdata(L, kValue) && object.GetFieldType(field) == eValueLink;
}

// Strings, tables and userdata, out of line: what they need (texts, lists, handles) would
// otherwise make every call of setValue set up room for them, numbers too, which loops
// write most.
[[gnu::noinline]] TWrite WriteComposite(lua_State* L, TQuorvellanObject& object, int field,
                                        int type) {
    if (type == LUA_TUSERDATA && IsForeignUserdataForLink(L, object, field)) {
        return TWrite::eForeignUserdata;
    }
    bool written = true;
    switch (type) {
        case LUA_TSTRING: written = WriteString(L, object, field); break;
        case LUA_TTABLE: written = WriteTable(L, object, field); break;
        case LUA_TUSERDATA: written = WriteObject(L, object, field); break;
        default: break;
    }
    return written ? TWrite::eDone : TWrite::eFailed;
}

TWrite WriteValue(lua_State* L, TQuorvellanObject& object) {
    int32_t field = 0;
    if (!LuaIntAt(L, 2, field)) return TWrite::eNotANumber;
    const int type = lua_type(L, kValue);
    bool written = true;
    switch (type) {
        case LUA_TBOOLEAN: written = object.SetBool(field, lua_toboolean(L, kValue), kMode); break;
        case LUA_TNUMBER: written = WriteNumber(L, object, field); break;
        default: return WriteComposite(L, object, field, type);
    }
    return written ? TWrite::eDone : TWrite::eFailed;
}

// The error text with the script's position, pushed in pieces from the object's own texts,
// so that nothing is made that an error of a push, running out of memory, would leave behind.
void PushFailure(lua_State* L, const TQuorvellanObject& object, TWrite write) {
    luaL_where(L, 1);
    lua_pushliteral(L, "call to setValue on object ");
    const std::string& name = object.GetName();
    lua_pushlstring(L, name.data(), name.size());
    lua_pushliteral(L, " (");
    const std::string_view table = TableEnumName(object.GetId().tableId);
    lua_pushlstring(L, table.data(), table.size());
    lua_pushfstring(L, ",%d) failed%s\n", int(object.GetId().objectId),
                    write == TWrite::eNotANumber ? ", first argument is not a number." : "");
    lua_concat(L, 6);
}

}  // namespace

int ObjectSetValue(lua_State* L) {
    TQuorvellanObject& object = CheckObjectUserdata(L, 1);
    TWrite write = WriteValue(L, object);
    if (write == TWrite::eDone) return 0;
    if (write == TWrite::eForeignUserdata) return luaL_typerror(L, kValue, kObjectTypeName);
    PushFailure(L, object, write);
    return lua_error(L);
}
