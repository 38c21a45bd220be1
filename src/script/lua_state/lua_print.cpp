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

// Every argument's tostring runs first, its text added to one line in a Lua buffer; only
// then does the line go to the writer, with no Lua call in between. So a print inside a
// __tostring writes its own line without touching the outer call's, a call that an error
// cuts short writes nothing, and the stack holds the buffer's few pieces, not a text per
// argument, so print takes as many arguments as a call can have. Nothing with a
// destructor lives here: tostring may raise.
int Print(lua_State* L) {
    const int count = lua_gettop(L);
    lua_getglobal(L, "tostring");
    const int tostring = count + 1;
    luaL_Buffer line;
    luaL_buffinit(L, &line);
    for (int i = 1; i <= count; ++i) {
        if (i > 1) luaL_addchar(&line, '\t');
        lua_pushvalue(L, tostring);
        lua_pushvalue(L, i);
        lua_call(L, 1, 1);
        if (!lua_isstring(L, -1)) {
            return luaL_error(L, "'tostring' must return a string to 'print'");
        }
        luaL_addvalue(&line);
    }
    luaL_pushresult(&line);
    size_t length = 0;
    const char* text = lua_tolstring(L, -1, &length);
    Write(std::string_view(text, length));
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
