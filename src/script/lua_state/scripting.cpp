#include "script/lua_state/scripting.h"

#include <memory>

#include "base/log.h"
#include "base/quit_request.h"
#include "model/core/quorvellan_object.h"
#include "model/game/quorvellan_game.h"
#include "script/commands/command_history.h"
#include "script/commands/command_registry.h"
#include "script/commands/object_commands.h"
#include "script/conversion/lua_keys.h"
#include "script/lua_state/lua_allocator.h"
#include "script/lua_state/lua_print.h"
#include "script/lua_state/predefined_globals.h"
#include "script/lua_state/protected_call.h"
#include "script/lua_state/safe_libraries.h"
#include "script/lua_state/script_budget.h"
#include "script/lua_state/script_constants.h"
#include "script/lua_state/text_chunks.h"
#include "script/object_paths/object_path.h"
#include "script/object_types/object_userdata.h"
#include "script/object_types/sprite_userdata.h"
#include "script/player_commands/player_command_group.h"

namespace {

lua_State* g_lua = nullptr;
TQuorvellan* g_database = nullptr;
std::unique_ptr<TCommandHistory> g_history;
// The memory of the state: made with it and released after it is closed.
std::unique_ptr<TLuaAllocator> g_allocator;

// Runs a start-up step protected: a failure (only running out of memory can fail it) is
// logged, and the state, half set up, is closed, so that no script runs in it.
template <typename Step>
void SetUpProtected(Step step) {
    if (!g_lua || CallProtected(g_lua, 0, 0, step)) return;
    LogError("Could not set up the Lua state: %s", LuaErrorText(g_lua, -1));
    InstallScriptBudgetHook(nullptr);
    lua_close(g_lua);
    ReleaseObjectHandles();
    ForgetLuaKeys();
    g_lua = nullptr;
    g_allocator.reset();
}

void RegisterLibrariesAndGlobals(lua_State* L, TQuorvellan* database,
                                 const std::string& localDirectory) {
    OpenSafeLibraries(L);
    KeepTableFormKeys(L);
    RegisterLuaPrint(L);
    RegisterObjectMetatable(L);
    RegisterSpriteMetatable(L);
    RegisterObjectCommands(L);
    RegisterFieldConstants(L);
    if (database) RegisterTableConstants(L, *database);
    RegisterEnumConstants(L);
    RegisterEmptyObject(L);
    if (database) RegisterGameObject(L, *database);
    RegisterDividingPoint(L);
    RegisterLocalAppDir(L, localDirectory);
}

// Action scripts running: the outer ones wait for a script that one of them started (a scene
// change runs other actions' script parts, say).
int g_actionScripts = 0;

// Sets the global currentAction to the object; a failure (a global table whose __newindex
// raises, say) is logged. When `outer` is given, the value the global had is kept in the
// registry under it, for the outer script to get back.
bool SetCurrentAction(const TQuorvellanObject& action, int* outer) {
    auto set = [&action, outer](lua_State* L) {
        if (outer) {
            lua_getglobal(L, "currentAction");
            *outer = luaL_ref(L, LUA_REGISTRYINDEX);
        }
        PushObjectUserdata(L, action);
        lua_setglobal(L, "currentAction");
    };
    if (CallProtected(g_lua, 0, 0, set)) return true;
    LogError("Failed to set currentAction for a script: %s", LuaErrorText(g_lua, -1));
    lua_pop(g_lua, 1);
    if (outer) luaL_unref(g_lua, LUA_REGISTRYINDEX, *outer);
    return false;
}

// Gives currentAction back the value kept under the reference, which is then released.
void RestoreCurrentAction(int outer) {
    auto restore = [outer](lua_State* L) {
        lua_rawgeti(L, LUA_REGISTRYINDEX, outer);
        lua_setglobal(L, "currentAction");
    };
    if (!CallProtected(g_lua, 0, 0, restore)) {
        LogError("Failed to restore currentAction after a script: %s", LuaErrorText(g_lua, -1));
        lua_pop(g_lua, 1);
    }
    luaL_unref(g_lua, LUA_REGISTRYINDEX, outer);
}

}  // namespace

void InitScripting(TQuorvellanGame* game, const std::string& localDirectory) {
    InitScriptEnvironment(game, localDirectory);
    SetUpProtected([](lua_State* L) {
        RegisterPlayerCommands(L);
        CollectPredefinedGlobals(L);
    });
}

void InitScriptEnvironment(TQuorvellan* database, const std::string& localDirectory) {
    g_database = database;
    InitLua(database, localDirectory);
    SetObjectPathDatabase(database);
    g_history = std::make_unique<TCommandHistory>();
    SetCommandHistory(g_history.get());
}

void InitLua(TQuorvellan* database, const std::string& localDirectory) {
    g_database = database;
    SetLuaPrintHooks(LuaPrintWrite, LuaPrintEndLine);
    g_allocator = std::make_unique<TLuaAllocator>();
    g_lua = g_allocator->NewState();
    if (!g_lua) {
        LogError("Could not create the Lua state.");
        return;
    }
    InstallScriptBudgetHook(g_lua);
    SetUpProtected([database, &localDirectory](lua_State* L) {
        RegisterLibrariesAndGlobals(L, database, localDirectory);
    });
}

void ShutdownScripting() {
    CommandResult().Reset();
    SetCommandHistory(nullptr);
    g_history.reset();
    DestroyCommandDefinitions();
    ClearPredefinedGlobals();
    InstallScriptBudgetHook(nullptr);
    if (g_lua) lua_close(g_lua);
    ReleaseObjectHandles();
    ForgetLuaKeys();
    g_lua = nullptr;
    g_allocator.reset();
    SetObjectPathDatabase(nullptr);
    g_database = nullptr;
}

void RunLuaString(const std::string& text, const char* name) {
    // The player ends: a script started now would be stopped at its first look at the
    // budget, after the log lines of its stop (an action that runs a script part again and
    // again in one pass would write thousands).
    if (!g_lua || QuitRequest::IsRaised()) return;
    TScriptBudget budget(name);
    if (IsBinaryChunk(text)) {
        LogError("Failed to run string in Lua: %s", kBinaryChunkRefused);
        return;
    }
    int top = lua_gettop(g_lua);
    int status = luaL_loadbuffer(g_lua, text.data(), text.size(), text.c_str());
    if (status == 0) status = lua_pcall(g_lua, 0, LUA_MULTRET, 0);
    if (status != 0) {
        LogError("Failed to run string in Lua: %s", LuaErrorText(g_lua, -1));
        LogError("String content: %s", text);
    }
    // Results and the error message are dropped: nothing reads them, and a stack that grew
    // with every script would overflow in the end.
    lua_settop(g_lua, top);
    if (status == LUA_ERRMEM) CollectAfterMemoryError(g_lua);
}

void RunActionScriptText(const TQuorvellanObject& activeAction, const std::string& text) {
    if (!g_lua) return;
    const bool nested = g_actionScripts > 0;
    int outer = LUA_NOREF;
    // A script that cannot see its own action would act on the one before it: it does not run.
    if (!SetCurrentAction(activeAction, nested ? &outer : nullptr)) return;
    const std::string name = fmt::sprintf("The script of action \"%s\"", activeAction.GetName());
    ++g_actionScripts;
    RunLuaString(text, name.c_str());
    --g_actionScripts;
    if (nested) {
        RestoreCurrentAction(outer);
    } else {
        SetCurrentAction(TQuorvellanObject(), nullptr);
    }
}

void SetScriptMemoryCap(size_t bytes) {
    if (g_allocator) g_allocator->SetCap(bytes);
}

lua_State* GetLuaState() { return g_lua; }

TQuorvellan* GetScriptDatabase() { return g_database; }
