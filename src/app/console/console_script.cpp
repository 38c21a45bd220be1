#include "app/console/console_commands.h"
#include "script/lua_state/protected_call.h"
#include "script/lua_state/script_budget.h"
#include "script/lua_state/scripting.h"
#include "script/lua_state/text_chunks.h"

// EXEC: the rest of the line runs as a Lua chunk in the game's script state, with a
// protected call, so that an error comes back as a message instead of ending the game.

namespace ConsoleCommands {

void Exec(TConsoleCommandContext& context) {
    lua_State* L = GetLuaState();
    if (!L) return context.Print("Script Execution Failed:no script state");
    const std::string& chunk = context.Argument(3);
    if (IsBinaryChunk(chunk)) {
        return context.Print(std::string("Script Execution Failed:") + kBinaryChunkRefused);
    }
    TScriptBudget budget("The console's script");
    int status = luaL_loadbuffer(L, chunk.data(), chunk.size(), chunk.c_str());
    if (status == 0) status = lua_pcall(L, 0, 0, 0);
    if (status != 0) {
        context.Print(std::string("Script Execution Failed:") + LuaErrorText(L, -1));
        lua_pop(L, 1);
        if (status == LUA_ERRMEM) CollectAfterMemoryError(L);
        return;
    }
    context.Print("Success Executing Script");
}

}  // namespace ConsoleCommands
