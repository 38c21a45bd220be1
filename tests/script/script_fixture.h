#pragma once

#include <string>
#include <vector>

#include <lua.hpp>

#include "script/lua_state/scripting.h"
#include "support/captured_log.h"
#include "support/game_test_database.h"

// The Lua state of the run over a game database of the test's own, with the log captured
// at the info threshold.
class TScriptFixture {
public:
    explicit TScriptFixture(const std::string& localDirectory = "/home/player/game") {
        InitScripting(&m_db, localDirectory);
        m_log.Clear();
    }
    ~TScriptFixture() { ShutdownScripting(); }
    TScriptFixture(const TScriptFixture&) = delete;
    TScriptFixture& operator=(const TScriptFixture&) = delete;

    lua_State* L() const { return GetLuaState(); }
    TGameTestDatabase& Db() { return m_db; }

    // Runs the chunk; the log lines it wrote.
    std::vector<std::string> Run(const std::string& code) {
        m_log.Clear();
        RunLuaString(code);
        return m_log.Lines();
    }

    // tostring of the expression, evaluated in the global environment.
    std::string Eval(const std::string& expression) {
        RunLuaString("__test_result = tostring(" + expression + ")");
        lua_getglobal(L(), "__test_result");
        size_t length = 0;
        const char* text = lua_tolstring(L(), -1, &length);
        std::string result = text ? std::string(text, length) : "<no result>";
        lua_pop(L(), 1);
        RunLuaString("__test_result = nil");
        return result;
    }

    // A named object owned through the game object's field.
    TQuorvellanObject Make(int32_t tableId, int field, const char* name,
                           const TQuorvellanObject& parent = TQuorvellanObject()) {
        TQuorvellanObject object =
            m_db.Create(tableId, parent.IsEmpty() ? m_db.GetGameObject() : parent, field);
        object.SetName(name);
        return object;
    }

    std::vector<std::string> Log() const { return m_log.Lines(); }
    void ClearLog() { m_log.Clear(); }

private:
    TCapturedLog m_log;
    TGameTestDatabase m_db;
};
