#include "script/lua_state/script_budget.h"

#include <cstdint>

#include "base/clock.h"
#include "base/quit_request.h"

namespace {

// The hook costs a clock read: every thousand instructions keeps it out of the way of a
// script's own work, and a loop of slow commands still meets it often enough.
constexpr int kHookInstructions = 1000;
constexpr int64_t kPollIntervalMicroseconds = 50'000;
constexpr int64_t kBudgetMicroseconds = int64_t(kScriptTimeBudgetSeconds) * 1'000'000;

lua_State* g_mainThread = nullptr;
int g_depth = 0;
int64_t g_deadline = 0;
const char* g_name = nullptr;
int64_t g_lastPoll = 0;

enum class TStop { eNone, eQuit, eTime };

int64_t Now() { return TClock::Current().NowMicroseconds(); }

TStop StopReason() {
    if (QuitRequest::IsRaised()) return TStop::eQuit;
    const int64_t now = Now();
    if (now - g_lastPoll >= kPollIntervalMicroseconds) {
        g_lastPoll = now;
        if (QuitRequest::Poll()) return TStop::eQuit;
    }
    return g_depth > 0 && now > g_deadline ? TStop::eTime : TStop::eNone;
}

void Hook(lua_State* L, lua_Debug* debug);

int RaiseStop(lua_State* L, TStop reason) {
    // Whatever catches the error, the code around the catch raises it again at once.
    lua_sethook(L, Hook, LUA_MASKCOUNT, 1);
    if (g_mainThread && g_mainThread != L) lua_sethook(g_mainThread, Hook, LUA_MASKCOUNT, 1);
    const char* name = g_name ? g_name : "A script";
    if (reason == TStop::eQuit) {
        return luaL_error(L, "%s was stopped because the player is quitting", name);
    }
    return luaL_error(L, "%s ran for more than %d s and was stopped", name,
                      kScriptTimeBudgetSeconds);
}

void Hook(lua_State* L, lua_Debug*) {
    if (const TStop reason = StopReason(); reason != TStop::eNone) {
        RaiseStop(L, reason);
        return;
    }
    if (lua_gethookcount(L) != kHookInstructions) {
        lua_sethook(L, Hook, LUA_MASKCOUNT, kHookInstructions);
    }
}

// The handler xpcall gives Lua: the script's own (upvalue 1), unless the script is stopped.
int HandleUnlessStopped(lua_State* L) {
    if (IsScriptStopped()) return 1;
    lua_pushvalue(L, lua_upvalueindex(1));
    lua_insert(L, 1);
    lua_call(L, lua_gettop(L) - 1, 1);
    return 1;
}

// xpcall(f, handler): f is called without arguments; true and its results, or false and
// what the handler made of the error.
int XPCall(lua_State* L) {
    luaL_checkany(L, 2);
    lua_settop(L, 2);
    lua_pushcclosure(L, HandleUnlessStopped, 1);
    lua_insert(L, 1);
    const int status = lua_pcall(L, 0, LUA_MULTRET, 1);
    lua_pushboolean(L, status == 0);
    lua_replace(L, 1);
    return lua_gettop(L);
}

}  // namespace

void InstallScriptBudgetHook(lua_State* L) {
    g_mainThread = L;
    if (!L) return;
    lua_sethook(L, Hook, LUA_MASKCOUNT, kHookInstructions);
}

void RegisterStoppableXPCall(lua_State* L) { lua_register(L, "xpcall", XPCall); }

TScriptBudget::TScriptBudget(const char* name) : m_outerName(g_name) {
    if (g_depth++ == 0) g_deadline = Now() + kBudgetMicroseconds;
    if (name) g_name = name;
}

TScriptBudget::~TScriptBudget() {
    g_name = m_outerName;
    if (--g_depth == 0 && g_mainThread) {
        lua_sethook(g_mainThread, Hook, LUA_MASKCOUNT, kHookInstructions);
    }
}

bool IsScriptStopped() { return StopReason() != TStop::eNone; }

void CheckScriptBudget(lua_State* L) {
    if (const TStop reason = StopReason(); reason != TStop::eNone) RaiseStop(L, reason);
}
