#pragma once

#include <lua.hpp>

class TQuorvellan;
class TQuorvellanObject;

// Writes the entries of the table at the stack index (or the globals pseudo-index) as
// script-variable objects: at the top without a parent, below the parent entry otherwise.
// Never raises: it reads the tables raw, outside any protected call.
void SaveLuaTable(lua_State* L, int table, const TQuorvellanObject* parent,
                  TQuorvellan& database);
