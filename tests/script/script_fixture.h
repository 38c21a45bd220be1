#pragma once

#include <string>
#include <vector>

#include <lua.hpp>

#include "script/lua_state/scripting.h"
#include "support/captured_log.h"
#include "support/game_test_database.h"

// The Lua state of the run over the given game database while it lives, with the log
// captured at the info threshold.
class TScriptRunner {
public:
    TScriptRunner(TQuorvellanGame& database, const std::string& localDirectory) {
        InitScripting(&database, localDirectory);
        m_log.Clear();
    }
    ~TScriptRunner() { ShutdownScripting(); }
    TScriptRunner(const TScriptRunner&) = delete;
    TScriptRunner& operator=(const TScriptRunner&) = delete;

    lua_State* L() const { return GetLuaState(); }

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

    std::vector<std::string> Log() const { return m_log.Lines(); }
    void ClearLog() { m_log.Clear(); }

private:
    TCapturedLog m_log;
};

struct TScriptTestDatabase {
    TGameTestDatabase m_db;
};

// The Lua state over a game database of the test's own.
class TScriptFixture : private TScriptTestDatabase, public TScriptRunner {
public:
    explicit TScriptFixture(const std::string& localDirectory = "/home/player/game")
        : TScriptRunner(m_db, localDirectory) {}

    TGameTestDatabase& Db() { return m_db; }

    TQuorvellanObject Make(int32_t tableId, int field, const char* name,
                           const TQuorvellanObject& parent = TQuorvellanObject()) {
        return m_db.CreateNamed(tableId, field, name, parent);
    }
};
