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

// Nothing with a destructor lives here: tostring may raise.
int Print(lua_State* L) {
    int count = lua_gettop(L);
    // A print that an error cut short leaves nothing behind for the next one.
    g_pendingLine.clear();
    lua_getglobal(L, "tostring");
    for (int i = 1; i <= count; ++i) {
        lua_pushvalue(L, -1);
        lua_pushvalue(L, i);
        lua_call(L, 1, 1);
        size_t length = 0;
        const char* text = lua_tolstring(L, -1, &length);
        if (!text) return luaL_error(L, "'tostring' must return a string to 'print'");
        if (i > 1) Write("\t");
        Write(std::string_view(text, length));
        lua_pop(L, 1);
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
