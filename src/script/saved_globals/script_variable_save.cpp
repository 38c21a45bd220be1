#include "script/saved_globals/script_variable_save.h"

#include <string>

#include "base/log.h"
#include "model/core/quorvellan_object.h"
#include "model/database/quorvellan.h"
#include "model/schema/game_schema_names.h"
#include "script/conversion/lua_values.h"
#include "script/lua_state/predefined_globals.h"
#include "script/saved_globals/script_variable_text.h"

namespace {

constexpr int kMode = eWriteForced;

struct TSaveWalk {
    lua_State* L;
    TQuorvellan& database;
    // The global whose table is being walked, named by the depth warning.
    std::string global;
};

void SaveTableEntries(TSaveWalk& walk, int table, const TQuorvellanObject* parent, int level);

bool IsSavedValue(lua_State* L, int value) {
    switch (lua_type(L, value)) {
        case LUA_TBOOLEAN:
        case LUA_TNUMBER:
        case LUA_TSTRING: return true;
        case LUA_TTABLE: {
            bool temporary = RawField(L, value, "_temporary_") != LUA_TNIL;
            lua_pop(L, 1);
            return !temporary;
        }
        default: return false;
    }
}

// The key's text; false for keys that are neither strings nor numbers. A copy of a number
// key is read, so that the walk's own key is never converted.
bool KeyText(lua_State* L, int key, std::string& text) {
    if (lua_type(L, key) == LUA_TSTRING) {
        text = LuaText(L, key);
        return true;
    }
    if (lua_type(L, key) != LUA_TNUMBER) return false;
    text = ScriptKeyText(lua_tonumber(L, key));
    return true;
}

std::string ValueText(lua_State* L, int value) {
    switch (lua_type(L, value)) {
        case LUA_TBOOLEAN: return lua_toboolean(L, value) ? "true" : "false";
        case LUA_TNUMBER: return ScriptNumberText(lua_tonumber(L, value));
        case LUA_TSTRING: return LuaText(L, value);
        default: return {};
    }
}

TQuorvellanObject CreateEntry(TSaveWalk& walk, const TQuorvellanObject* parent) {
    TQuorvellanObject entry;
    if (parent) {
        walk.database.CreateObject(entry, eScriptVariables, *parent, ScriptVariableItems);
    } else {
        walk.database.CreateSaveGameObject(entry, eScriptVariables, TQuorvellanObject());
    }
    return entry;
}

// The pair on top of the stack: key at -2, value at -1.
void SavePair(TSaveWalk& walk, const TQuorvellanObject* parent, int level) {
    int key = lua_gettop(walk.L) - 1;
    int value = key + 1;
    std::string name;
    if (!KeyText(walk.L, key, name) || !IsSavedValue(walk.L, value)) return;
    if (!parent && IsPredefinedGlobal(name)) return;
    if (!parent) walk.global = name;
    TQuorvellanObject entry = CreateEntry(walk, parent);
    entry.SetName(name);
    entry.SetInt(ScriptVariableKeyType, lua_type(walk.L, key), kMode);
    entry.SetInt(ScriptVariableValueType, lua_type(walk.L, value), kMode);
    entry.SetBool(ScriptVariableIsGlobalVar, parent == nullptr, kMode);
    if (lua_type(walk.L, value) != LUA_TTABLE) {
        entry.SetString(ScriptVariableValue, ValueText(walk.L, value), kMode);
    } else if (level + 1 >= kMaxScriptTableLevels) {
        LogWarning("The whole lua table '%s' was not saved because there are more than 10 nested "
                   "levels. Either fix possible cyclic reference or use '_temporary_' field to "
                   "avoid table being stored in savegames.",
                   walk.global);
    } else {
        SaveTableEntries(walk, value, &entry, level + 1);
    }
}

// Walks the table of the level: the globals are level 0, the table a global holds level 1.
void SaveTableEntries(TSaveWalk& walk, int table, const TQuorvellanObject* parent, int level) {
    if (!lua_checkstack(walk.L, 4)) return;
    lua_pushnil(walk.L);
    while (lua_next(walk.L, table) != 0) {
        SavePair(walk, parent, level);
        lua_pop(walk.L, 1);
    }
}

}  // namespace

void SaveLuaTable(lua_State* L, int table, const TQuorvellanObject* parent,
                  TQuorvellan& database) {
    TSaveWalk walk{L, database, {}};
    SaveTableEntries(walk, table, parent, parent ? 1 : 0);
}
