#include "script/saved_globals/script_variable_restore.h"

#include <algorithm>
#include <cmath>

#include "base/log.h"
#include "model/core/quorvellan_object.h"
#include "model/core/quorvellan_object_list.h"
#include "model/database/quorvellan.h"
#include "model/schema/game_schema_names.h"
#include "script/lua_state/predefined_globals.h"
#include "script/saved_globals/script_variable_text.h"

namespace {

// Reads the entries of the savegame into steps: every key and value read, checked and
// decoded, tables in the order their entries go into them.
class TRestorePlanner {
public:
    explicit TRestorePlanner(std::vector<TRestoreStep>& steps) : m_steps(steps) {}

    // The globals are level 0, the table a global holds level 1.
    void AddEntries(const TQuorvellanObjectList& entries, int level) {
        for (size_t i = 0; i < entries.Count() && !m_full; ++i) AddEntry(entries[i], level);
    }

    // False once the savegame held more than a save writes: its steps are then dropped.
    bool Fits() const { return !m_full; }

private:
    // Every entry reached is charged, also one that is skipped and one reached again through
    // another link, so that the work of a crafted savegame is bounded as a save's is.
    void AddEntry(const TQuorvellanObject& entry, int level) {
        if (!HasRoom(entry)) return;
        TRestoreStep step;
        step.level = level;
        if (!ReadKey(entry, step) || (level == 0 && IsPredefinedGlobal(step.text))) return;
        step.valueType = entry.GetInt(ScriptVariableValueType);
        if (step.valueType == LUA_TTABLE) return AddTable(entry, std::move(step));
        if (!ReadValue(entry, step)) return;
        m_steps.push_back(std::move(step));
    }

    // A table entry met again inside itself (a crafted savegame, which saves never write)
    // would be read again at every level down to the deepest.
    void AddTable(const TQuorvellanObject& entry, TRestoreStep&& step) {
        const int level = step.level;
        if (level + 1 > kMaxScriptTableLevels) return;
        if (std::find(m_path.begin(), m_path.end(), entry.GetId()) != m_path.end()) {
            if (!m_cycleWarned) {
                LogWarning("A script variable of the savegame contains itself: it was not read "
                           "again inside itself.");
            }
            m_cycleWarned = true;
            return;
        }
        step.kind = TRestoreStep::eOpenTable;
        m_steps.push_back(std::move(step));
        TQuorvellanObjectList items;
        entry.GetLinks(ScriptVariableItems, 0, items);
        m_path.push_back(entry.GetId());
        AddEntries(items, level + 1);
        m_path.pop_back();
        TRestoreStep close;
        close.kind = TRestoreStep::eCloseTable;
        close.level = level;
        m_steps.push_back(std::move(close));
    }

    // The key under which the entry goes into its table; false for none.
    static bool ReadKey(const TQuorvellanObject& entry, TRestoreStep& step) {
        const std::string& name = entry.GetName();
        const int type = entry.GetInt(ScriptVariableKeyType);
        if (type == kScriptBytesType) return ReadBytes(name, step.text);
        // A global goes by its name, whatever its key type.
        if (step.level == 0 || type == LUA_TSTRING) {
            step.text = name;
            return true;
        }
        if (type != LUA_TNUMBER) return false;
        std::optional<lua_Number> key = ParseScriptNumber(name);
        // NaN is no table key.
        if (!key || std::isnan(*key)) return false;
        step.numberKey = true;
        step.key = *key;
        return true;
    }

    // The entry's value; false for a type savegames do not keep or a text that does not
    // read.
    static bool ReadValue(const TQuorvellanObject& entry, TRestoreStep& step) {
        const std::string& text = entry.GetString(ScriptVariableValue);
        switch (step.valueType) {
            case LUA_TBOOLEAN: step.boolean = text == "true"; return true;
            case LUA_TNUMBER: {
                std::optional<lua_Number> number = ParseScriptNumber(text);
                step.number = number.value_or(0);
                return number.has_value();
            }
            case LUA_TSTRING: step.value = text; return true;
            case kScriptBytesType: step.valueType = LUA_TSTRING; return ReadBytes(text, step.value);
            default: return false;
        }
    }

    static bool ReadBytes(const std::string& text, std::string& bytes) {
        std::optional<std::string> read = ParseScriptBytes(text);
        if (read) bytes = std::move(*read);
        return read.has_value();
    }

    bool HasRoom(const TQuorvellanObject& entry) {
        m_bytes += ScriptVariableBytes(entry.GetName(), entry.GetString(ScriptVariableValue));
        if (m_bytes <= kMaxScriptVariableBytes) return true;
        LogWarning("The script globals of the savegame were not restored: they take more than "
                   "%d MB, more than a save writes.",
                   kMaxScriptVariableMegabytes);
        m_full = true;
        return false;
    }

    std::vector<TRestoreStep>& m_steps;
    std::vector<TObjectId> m_path;
    int64_t m_bytes = 0;
    bool m_full = false;
    bool m_cycleWarned = false;
};

void PushKey(lua_State* L, const TRestoreStep& step) {
    if (step.numberKey) {
        lua_pushnumber(L, step.key);
    } else {
        lua_pushlstring(L, step.text.data(), step.text.size());
    }
}

void PushValue(lua_State* L, const TRestoreStep& step) {
    switch (step.valueType) {
        case LUA_TBOOLEAN: lua_pushboolean(L, step.boolean); break;
        case LUA_TNUMBER: lua_pushnumber(L, step.number); break;
        default: lua_pushlstring(L, step.value.data(), step.value.size()); break;
    }
}

}  // namespace

std::vector<TRestoreStep> ReadLuaGlobalEntries(TQuorvellan& database) {
    TQuorvellanObjectList all;
    database.GetObjects(eScriptVariables, all, true);
    TQuorvellanObjectList globals;
    for (size_t i = 0; i < all.Count(); ++i) {
        if (all[i].GetBool(ScriptVariableIsGlobalVar)) globals.Add(all[i]);
    }
    std::vector<TRestoreStep> steps;
    TRestorePlanner planner(steps);
    planner.AddEntries(globals, 0);
    if (!planner.Fits()) steps.clear();
    return steps;
}

void RestoreLuaGlobalEntries(lua_State* L, const std::vector<TRestoreStep>& steps) {
    luaL_checkstack(L, 2 * kMaxScriptTableLevels + 4, "too many nested script variables");
    int tables[kMaxScriptTableLevels + 1] = {LUA_GLOBALSINDEX};
    for (const TRestoreStep& step : steps) {
        if (step.kind == TRestoreStep::eCloseTable) {
            lua_rawset(L, tables[step.level]);
            continue;
        }
        PushKey(L, step);
        if (step.kind == TRestoreStep::eOpenTable) {
            lua_newtable(L);
            tables[step.level + 1] = lua_gettop(L);
            continue;
        }
        PushValue(L, step);
        lua_rawset(L, tables[step.level]);
    }
}
