#include "script/saved_globals/script_variable_save.h"

#include <algorithm>
#include <string>
#include <vector>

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
    // What the entries written so far cost of the savegame's room.
    int64_t bytes = 0;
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

// Charges the entry's texts to the savegame's room; false, with the warning that fails the
// save, once the entry would not fit.
bool HasRoom(TSaveWalk& walk, const std::string& key, const std::string& value) {
    walk.bytes += ScriptVariableBytes(key, value);
    if (walk.bytes <= kMaxScriptVariableBytes) return true;
    LogWarning("The game was not saved: with the global '%s' its script globals take more than "
               "%d MB of the savegame. Use '_temporary_' field to avoid tables being stored in "
               "savegames.",
               walk.global, kMaxScriptVariableMegabytes);
    walk.full = true;
    return false;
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

// The entry of a table value, written before the table's own entries.
struct TTableEntry {
    // Its pair's place in the walk of the table that holds it.
    size_t pair;
    TQuorvellanObject entry;
    // The global it is, at level 0, named by the warnings.
    std::string global;
};

// The pair on top of the stack (key at -2, value at -1) as an entry, that of a table without
// the table's entries; false when the pair is not saved or does not fit.
bool SavePair(TSaveWalk& walk, const TQuorvellanObject* parent, TQuorvellanObject& entry) {
    int key = lua_gettop(walk.L) - 1;
    int value = key + 1;
    std::string name;
    int keyType = KeyText(walk.L, key, name);
    if (keyType == LUA_TNONE || !IsSavedValue(walk.L, value)) return false;
    if (!parent && IsPredefinedGlobal(name)) return false;
    if (!parent) walk.global = name;
    if (keyType == LUA_TSTRING) keyType = StoredString(name);
    const bool table = lua_type(walk.L, value) == LUA_TTABLE;
    std::string text;
    const int valueType = table ? LUA_TTABLE : ValueText(walk.L, value, text);
    if (!HasRoom(walk, name, text)) return false;
    entry = CreateEntry(walk, parent);
    entry.SetName(name);
    entry.SetInt(ScriptVariableKeyType, keyType, kMode);
    entry.SetBool(ScriptVariableIsGlobalVar, parent == nullptr, kMode);
    entry.SetInt(ScriptVariableValueType, valueType, kMode);
    if (!table) entry.SetString(ScriptVariableValue, text, kMode);
    return true;
}

// The entries of the tables the walked table holds, from a second walk in the same order.
void SaveHeldTables(TSaveWalk& walk, int table, const std::vector<TTableEntry>& tables,
                    int level) {
    lua_pushnil(walk.L);
    size_t next = 0;
    for (size_t pair = 0; next < tables.size() && !walk.full; ++pair) {
        if (lua_next(walk.L, table) == 0) return;
        if (pair == tables[next].pair) {
            if (level == 0) {
                walk.global = tables[next].global;
                walk.cycleWarned = false;
            }
            SaveTable(walk, lua_gettop(walk.L), tables[next].entry, level);
            ++next;
        }
        lua_pop(walk.L, 1);
    }
    lua_pop(walk.L, 1);
}

// Walks the table of the level (the globals are level 0, the table a global holds level 1)
// twice: the entries of all its pairs first, then those of the tables it holds. So the
// entries of one table are made one after another, which lets the database place each one
// after its siblings without walking them again.
void SaveTableEntries(TSaveWalk& walk, int table, const TQuorvellanObject* parent, int level) {
    std::vector<TTableEntry> tables;
    lua_pushnil(walk.L);
    for (size_t pair = 0; !walk.full && lua_next(walk.L, table) != 0; ++pair) {
        TTableEntry held{pair, {}, {}};
        if (SavePair(walk, parent, held.entry) && lua_type(walk.L, -1) == LUA_TTABLE) {
            if (level == 0) held.global = walk.global;
            tables.push_back(std::move(held));
        }
        lua_pop(walk.L, 1);
    }
    if (walk.full) {
        lua_pop(walk.L, 1);
        return;
    }
    SaveHeldTables(walk, table, tables, level);
}

}  // namespace

bool PrepareLuaGlobalsSave(lua_State* L) {
    KeepLuaKey(L, kTemporaryKey);
    return lua_checkstack(L, 2 * kMaxScriptTableLevels + 8) != 0;
}

bool SaveLuaGlobalEntries(lua_State* L, TQuorvellan& database) {
    TSaveWalk walk{L, database, {}};
    walk.path[0] = lua_topointer(L, LUA_GLOBALSINDEX);
    SaveTableEntries(walk, LUA_GLOBALSINDEX, nullptr, 0);
    return !walk.full;
}
