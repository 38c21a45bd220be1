/*
 * Converts object lists to Lua arrays and back, building each element as its own userdata and
 * reading each entry either from a userdata or through the path parser.
 */
#include "script/object_types/object_lists.h"

#include "model/core/quorvellan_object_list.h"
#include "script/conversion/lua_arrays.h"
#include "script/object_paths/object_path.h"
#include "script/object_types/object_userdata.h"

void PushObjectListToLua(lua_State* L, const TQuorvellanObjectList& list) {
    lua_createtable(L, 0, static_cast<int>(list.Count()));
    for (size_t i = 0; i < list.Count(); ++i) {
        PushObjectUserdata(L, list[i]);
        lua_rawseti(L, -2, static_cast<int>(i + 1));
    }
}

namespace {

bool ReadListEntry(lua_State* L, TQuorvellanObjectList& list, int entry) {
    // A new handle for each entry: the path "(-1,-1)" leaves it untouched and so appends an empty
    // object.
    TQuorvellanObject object;
    // The exact type test rejects numbers, which Lua would otherwise convert to strings.
    bool read = TestObjectUserdata(L, object, entry) ||
                (lua_type(L, entry) == LUA_TSTRING &&
                 ParseObjectPath(LuaText(L, entry), object, true));
    if (read) list.Add(object);
    return read;
}

}  // namespace

bool ReadLuaObjectList(lua_State* L, TQuorvellanObjectList& list, int index) {
    return ReadLuaArray(L, index, [&](int entry) { return ReadListEntry(L, list, entry); });
}
