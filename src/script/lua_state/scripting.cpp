#include "script/lua_state/scripting.h"

#include <memory>

#include "base/log.h"
#include "model/core/quorvellan_object.h"
#include "model/game/quorvellan_game.h"
#include "script/commands/command_history.h"
#include "script/commands/command_registry.h"
#include "script/commands/object_commands.h"
#include "script/lua_state/lua_print.h"
#include "script/lua_state/predefined_globals.h"
#include "script/lua_state/safe_libraries.h"
#include "script/lua_state/script_constants.h"
#include "script/object_paths/object_path.h"
#include "script/object_types/object_userdata.h"
#include "script/object_types/sprite_userdata.h"
#include "script/player_commands/player_command_group.h"

namespace {

lua_State* g_lua = nullptr;
TQuorvellan* g_database = nullptr;
std::unique_ptr<TCommandHistory> g_history;

}  // namespace

void InitScripting(TQuorvellanGame* game, const std::string& localDirectory) {
    InitScriptEnvironment(game, localDirectory);
    if (!g_lua) return;
    RegisterPlayerCommands(g_lua);
    CollectPredefinedGlobals(g_lua);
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
    g_lua = luaL_newstate();
    if (!g_lua) {
        LogError("Could not create the Lua state.");
        return;
    }
    OpenSafeLibraries(g_lua);
    RegisterLuaPrint(g_lua);
    RegisterObjectMetatable(g_lua);
    RegisterSpriteMetatable(g_lua);
    RegisterObjectCommands(g_lua);
    RegisterFieldConstants(g_lua);
    if (database) RegisterTableConstants(g_lua, *database);
    RegisterEnumConstants(g_lua);
    RegisterEmptyObject(g_lua);
    if (database) RegisterGameObject(g_lua, *database);
    RegisterDividingPoint(g_lua);
    RegisterLocalAppDir(g_lua, localDirectory);
}

void ShutdownScripting() {
    CommandResult().Reset();
    SetCommandHistory(nullptr);
    g_history.reset();
    DestroyCommandDefinitions();
    ClearPredefinedGlobals();
    if (g_lua) lua_close(g_lua);
    g_lua = nullptr;
    SetObjectPathDatabase(nullptr);
    g_database = nullptr;
}

void RunLuaString(const std::string& text) {
    if (!g_lua) return;
    int top = lua_gettop(g_lua);
    if (luaL_loadbuffer(g_lua, text.data(), text.size(), text.c_str()) != 0 ||
        lua_pcall(g_lua, 0, LUA_MULTRET, 0) != 0) {
        const char* message = lua_tostring(g_lua, -1);
        LogError("Failed to run string in Lua: %s", message ? message : "");
        LogError("String content: %s", text);
    }
    // Results and the error message are dropped: nothing reads them, and a stack that grew
    // with every script would overflow in the end.
    lua_settop(g_lua, top);
}

void RunActionScriptText(const TQuorvellanObject& activeAction, const std::string& text) {
    if (!g_lua) return;
    PushObjectUserdata(g_lua, activeAction);
    lua_setglobal(g_lua, "currentAction");
    RunLuaString(text);
    PushObjectUserdata(g_lua, TQuorvellanObject());
    lua_setglobal(g_lua, "currentAction");
}

lua_State* GetLuaState() { return g_lua; }

TQuorvellan* GetScriptDatabase() { return g_database; }
