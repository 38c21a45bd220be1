#pragma once

#include <lua.hpp>

// Every entry of the player into Lua runs under a time budget, which a count hook on the
// state watches: a script that runs past it, or runs while the player has been asked to
// quit, is stopped with a Lua error naming it, and the player goes on (or ends). The hook
// also looks for a quit request that has not been read yet, a few times a second.
//
// A stopped script cannot catch its stop: from then on the hook fires at every instruction
// and raises again, so a pcall, xpcall or coroutine.resume that caught the error ends at the
// next instruction of its caller. Lua runs an error handler with hooks off after an error
// that a hook raised, so xpcall's handler is skipped once the script is stopped.
constexpr int kScriptTimeBudgetSeconds = 5;

// Installs the hook on the state (coroutines made later take it over); null forgets the
// state, before it closes. Lua runs finalisers with hooks off: those that run when the state
// closes are not watched.
void InstallScriptBudgetHook(lua_State* L);
// The global xpcall, whose handler does not run for a stopped script. Can raise.
void RegisterStoppableXPCall(lua_State* L);

// Arms the budget for the script of the name while it lives. Only the outermost entry
// starts the clock: a script run from inside another one (a command that runs an action's
// script part) runs within the budget of the outer one, under its own name (null keeps the
// outer one's, or "A script"). The name must outlive the guard.
class TScriptBudget {
public:
    explicit TScriptBudget(const char* name);
    ~TScriptBudget();
    TScriptBudget(const TScriptBudget&) = delete;
    TScriptBudget& operator=(const TScriptBudget&) = delete;

private:
    const char* m_outerName;
};

// True once the running script is to be stopped: the player is quitting, or the budget of
// the armed entry is spent.
bool IsScriptStopped();
// For the C functions of the script libraries that loop: raises the stop error when the
// script is stopped, and returns otherwise.
void CheckScriptBudget(lua_State* L);
