#include "script/saved_globals/script_variable_restore.h"

#include <cmath>
#include <string>

#include "model/core/quorvellan_object.h"
#include "model/core/quorvellan_object_list.h"
#include "model/database/quorvellan.h"
#include "model/schema/game_schema_names.h"
#include "script/lua_state/predefined_globals.h"
#include "script/saved_globals/script_variable_text.h"

namespace {

void RestoreEntries(lua_State* L, const TQuorvellanObjectList& entries, int table, int level);

// Pushes the entry's value; false (nothing pushed) for a type savegames do not keep or a
// number that does not read.
bool PushValue(lua_State* L, const TQuorvellanObject& entry, int level) {
    const std::string& text = entry.GetString(ScriptVariableValue);
    switch (entry.GetInt(ScriptVariableValueType)) {
        case LUA_TBOOLEAN: lua_pushboolean(L, text == "true"); return true;
        case LUA_TNUMBER: {
            std::optional<lua_Number> number = ParseScriptNumber(text);
            if (number) lua_pushnumber(L, *number);
            return number.has_value();
        }
        case LUA_TSTRING: lua_pushlstring(L, text.data(), text.size()); return true;
        case LUA_TTABLE: {
            if (level + 1 > kMaxScriptTableLevels) return false;
            lua_newtable(L);
            TQuorvellanObjectList items;
            entry.GetLinks(ScriptVariableItems, 0, items);
            RestoreEntries(L, items, lua_gettop(L), level + 1);
            return true;
        }
        default: return false;
    }
}

// Pushes the key under which the entry goes into a nested table; false for none.
bool PushKey(lua_State* L, const TQuorvellanObject& entry) {
    const std::string& name = entry.GetName();
    switch (entry.GetInt(ScriptVariableKeyType)) {
        case LUA_TNUMBER: {
            std::optional<lua_Number> key = ParseScriptNumber(name);
            // NaN is no table key.
            if (!key || std::isnan(*key)) return false;
            lua_pushnumber(L, *key);
            return true;
        }
        case LUA_TSTRING: lua_pushlstring(L, name.data(), name.size()); return true;
        default: return false;
    }
}

void RestoreEntry(lua_State* L, const TQuorvellanObject& entry, int table, int level) {
    const std::string& name = entry.GetName();
    if (level == 0) {
        // A global goes by its name, whatever its key type.
        if (IsPredefinedGlobal(name)) return;
        lua_pushlstring(L, name.data(), name.size());
    } else if (!PushKey(L, entry)) {
        return;
    }
    if (!PushValue(L, entry, level)) {
        lua_pop(L, 1);
        return;
    }
    lua_rawset(L, table);
}

// The globals are level 0, the table a global holds level 1.
void RestoreEntries(lua_State* L, const TQuorvellanObjectList& entries, int table, int level) {
    if (!lua_checkstack(L, 4)) return;
    for (size_t i = 0; i < entries.Count(); ++i) RestoreEntry(L, entries[i], table, level);
}

}  // namespace

void RestoreLuaGlobalEntries(lua_State* L, TQuorvellan& database) {
    TQuorvellanObjectList all;
    database.GetObjects(eScriptVariables, all, true);
    TQuorvellanObjectList globals;
    for (size_t i = 0; i < all.Count(); ++i) {
        if (all[i].GetBool(ScriptVariableIsGlobalVar)) globals.Add(all[i]);
    }
    if (!globals.IsEmpty()) RestoreEntries(L, globals, LUA_GLOBALSINDEX, 0);
}

void RestoreLuaTable(lua_State* L, const TQuorvellanObjectList& entries, int table) {
    RestoreEntries(L, entries, table, table == LUA_GLOBALSINDEX ? 0 : 1);
}
