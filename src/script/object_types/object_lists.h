#pragma once

#include <lua.hpp>

class TQuorvellanObjectList;

// Pushes an array t[1..n] of object userdata in list order.
void PushObjectListToLua(lua_State* L, const TQuorvellanObjectList& list);
// Appends t[1], t[2], ... up to the first nil: object userdata as it is, a string as an
// object path (with warnings). True when it stopped at the nil; false at the first entry
// that is neither or does not resolve, with the entries before it appended. Never raises;
// the stack is left as it was.
bool ReadLuaObjectList(lua_State* L, TQuorvellanObjectList& list, int index);
