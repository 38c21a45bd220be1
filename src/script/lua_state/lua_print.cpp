#include "script/lua_state/lua_print.h"

#include <cstdio>
#include <string>

#include "base/log.h"

namespace {

TLuaPrintWrite g_write = nullptr;
TLuaPrintEndLine g_endLine = nullptr;
std::string g_pendingLine;

void Write(std::string_view piece) {
    if (g_write) {
        g_write(piece);
    } else {
        std::fwrite(piece.data(), 1, piece.size(), stdout);
    }
}

// Every argument's tostring runs first, its text kept on the Lua stack; only then do the
// pieces go to the writer, with no Lua call in between. So a print inside a __tostring
// writes its own line without touching the outer call's, and a call that an error cuts
// short writes nothing. Nothing with a destructor lives here: tostring may raise.
int Print(lua_State* L) {
    int count = lua_gettop(L);
    luaL_checkstack(L, count + 3, "too many arguments to print");
    lua_getglobal(L, "tostring");
    for (int i = 1; i <= count; ++i) {
        lua_pushvalue(L, count + 1);
        lua_pushvalue(L, i);
        lua_call(L, 1, 1);
        if (!lua_isstring(L, -1)) {
            return luaL_error(L, "'tostring' must return a string to 'print'");
        }
        lua_tostring(L, -1);
    }
    for (int i = 1; i <= count; ++i) {
        size_t length = 0;
        const char* text = lua_tolstring(L, count + 1 + i, &length);
        if (i > 1) Write("\t");
        Write(std::string_view(text, length));
    }
    if (g_endLine) {
        g_endLine();
    } else {
        std::fputc('\n', stdout);
    }
    return 0;
}

}  // namespace

void SetLuaPrintHooks(TLuaPrintWrite write, TLuaPrintEndLine endLine) {
    g_write = write;
    g_endLine = endLine;
}

void RegisterLuaPrint(lua_State* L) { lua_register(L, "print", Print); }

void LuaPrintWrite(std::string_view piece) { g_pendingLine.append(piece); }

void LuaPrintEndLine() {
    if (TLog::IsEnabled(eLogInfo)) TLog::Write(eLogInfo, g_pendingLine);
    g_pendingLine.clear();
}
