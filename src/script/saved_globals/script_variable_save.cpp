#include "script/saved_globals/script_variable_save.h"

#include <algorithm>
#include <string>

#include "base/log.h"
#include "model/core/quorvellan_object.h"
#include "model/database/quorvellan.h"
#include "model/schema/game_schema_names.h"
#include "model/xml/xml_value.h"
#include "script/conversion/lua_keys.h"
#include "script/conversion/lua_values.h"
#include "script/lua_state/predefined_globals.h"
#include "script/saved_globals/script_variable_text.h"

namespace {

constexpr int kMode = eWriteForced;
constexpr const char* kTemporaryKey = "_temporary_";

struct TSaveWalk {
    lua_State* L;
    TQuorvellan& database;
    // The global whose table is being walked, named by the warnings.
    std::string global;
    bool cycleWarned = false;
    // The tables from the globals (level 0) down to the one being walked.
    const void* path[kMaxScriptTableLevels] = {};
    int entries = 0;
    bool full = false;
};

void SaveTableEntries(TSaveWalk& walk, int table, const TQuorvellanObject* parent, int level);

bool IsSavedValue(lua_State* L, int value) {
    switch (lua_type(L, value)) {
        case LUA_TBOOLEAN:
        case LUA_TNUMBER:
        case LUA_TSTRING: return true;
        case LUA_TTABLE: {
            bool temporary = RawField(L, value, kTemporaryKey) != LUA_TNIL;
            lua_pop(L, 1);
            return !temporary;
        }
        default: return false;
    }
}

// The text of a string as savegames keep it, and the type it is kept under.
int StoredString(std::string& text) {
    if (IsXMLText(text)) return LUA_TSTRING;
    text = ScriptBytesText(text);
    return kScriptBytesType;
}

// The key's text and its stored type; LUA_TNONE for keys that are neither strings nor
// numbers. A number key is read as a number, so that the walk's own key is never converted.
int KeyText(lua_State* L, int key, std::string& text) {
    switch (lua_type(L, key)) {
        case LUA_TSTRING: text = LuaText(L, key); return LUA_TSTRING;
        case LUA_TNUMBER: text = ScriptKeyText(lua_tonumber(L, key)); return LUA_TNUMBER;
        default: return LUA_TNONE;
    }
}

// The value's text and its stored type.
int ValueText(lua_State* L, int value, std::string& text) {
    switch (lua_type(L, value)) {
        case LUA_TBOOLEAN: text = lua_toboolean(L, value) ? "true" : "false"; break;
        case LUA_TNUMBER: text = ScriptNumberText(lua_tonumber(L, value)); break;
        case LUA_TSTRING: text = LuaText(L, value); return StoredString(text);
        default: break;
    }
    return lua_type(L, value);
}

// False once the save holds as many entries as a savegame keeps, with one warning.
bool HasRoom(TSaveWalk& walk) {
    if (walk.entries < kMaxScriptVariables) return true;
    if (!walk.full) {
        LogWarning("The script globals were not all saved: a savegame keeps at most %d script "
                   "variables. Use '_temporary_' field to avoid tables being stored in "
                   "savegames.",
                   kMaxScriptVariables);
    }
    walk.full = true;
    return false;
}

TQuorvellanObject CreateEntry(TSaveWalk& walk, const TQuorvellanObject* parent) {
    ++walk.entries;
    TQuorvellanObject entry;
    if (parent) {
        walk.database.CreateObject(entry, eScriptVariables, *parent, ScriptVariableItems);
    } else {
        walk.database.CreateSaveGameObject(entry, eScriptVariables, TQuorvellanObject());
    }
    return entry;
}

// A table already on the path to it is saved without its entries: a table reached again
// through itself would be saved once per level down to the deepest, and one reached by
// several keys once per path, which multiplies at every level.
bool IsOnPath(const TSaveWalk& walk, int table, int level) {
    const void* const* end = walk.path + level + 1;
    return std::find(walk.path, end, lua_topointer(walk.L, table)) != end;
}

void SaveTable(TSaveWalk& walk, int table, const TQuorvellanObject& entry, int level) {
    if (level + 1 >= kMaxScriptTableLevels) {
        LogWarning("The whole lua table '%s' was not saved because there are more than 10 nested "
                   "levels. Either fix possible cyclic reference or use '_temporary_' field to "
                   "avoid table being stored in savegames.",
                   walk.global);
    } else if (IsOnPath(walk, table, level)) {
        if (!walk.cycleWarned) {
            LogWarning("The lua table '%s' contains itself, which was saved as an empty table. "
                       "Either fix the cyclic reference or use '_temporary_' field to avoid "
                       "table being stored in savegames.",
                       walk.global);
        }
        walk.cycleWarned = true;
    } else {
        walk.path[level + 1] = lua_topointer(walk.L, table);
        SaveTableEntries(walk, table, &entry, level + 1);
    }
}

// The pair on top of the stack: key at -2, value at -1.
void SavePair(TSaveWalk& walk, const TQuorvellanObject* parent, int level) {
    int key = lua_gettop(walk.L) - 1;
    int value = key + 1;
    std::string name;
    int keyType = KeyText(walk.L, key, name);
    if (keyType == LUA_TNONE || !IsSavedValue(walk.L, value)) return;
    if (!parent && IsPredefinedGlobal(name)) return;
    if (!parent) {
        walk.global = name;
        walk.cycleWarned = false;
    }
    if (!HasRoom(walk)) return;
    if (keyType == LUA_TSTRING) keyType = StoredString(name);
    TQuorvellanObject entry = CreateEntry(walk, parent);
    entry.SetName(name);
    entry.SetInt(ScriptVariableKeyType, keyType, kMode);
    entry.SetBool(ScriptVariableIsGlobalVar, parent == nullptr, kMode);
    if (lua_type(walk.L, value) == LUA_TTABLE) {
        entry.SetInt(ScriptVariableValueType, LUA_TTABLE, kMode);
        SaveTable(walk, value, entry, level);
        return;
    }
    std::string text;
    entry.SetInt(ScriptVariableValueType, ValueText(walk.L, value, text), kMode);
    entry.SetString(ScriptVariableValue, text, kMode);
}

// Walks the table of the level: the globals are level 0, the table a global holds level 1.
void SaveTableEntries(TSaveWalk& walk, int table, const TQuorvellanObject* parent, int level) {
    lua_pushnil(walk.L);
    while (!walk.full && lua_next(walk.L, table) != 0) {
        SavePair(walk, parent, level);
        lua_pop(walk.L, 1);
    }
    if (walk.full) lua_pop(walk.L, 1);
}

}  // namespace

bool PrepareLuaGlobalsSave(lua_State* L) {
    KeepLuaKey(L, kTemporaryKey);
    return lua_checkstack(L, 2 * kMaxScriptTableLevels + 8) != 0;
}

void SaveLuaGlobalEntries(lua_State* L, TQuorvellan& database) {
    TSaveWalk walk{L, database, {}};
    walk.path[0] = lua_topointer(L, LUA_GLOBALSINDEX);
    SaveTableEntries(walk, LUA_GLOBALSINDEX, nullptr, 0);
}
