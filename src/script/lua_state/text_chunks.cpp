#include "script/lua_state/text_chunks.h"

#include <cstdint>

#include "script/lua_state/script_budget.h"

bool IsBinaryChunk(std::string_view chunk) {
    return !chunk.empty() && chunk.front() == LUA_SIGNATURE[0];
}

namespace {

// How often, in pieces read, a load looks at the script's budget.
constexpr int64_t kBudgetCheckMask = 0xFFF;

// loadstring(text [, name]) with the standard one as upvalue.
int LoadString(lua_State* L) {
    size_t length = 0;
    const char* text = luaL_checklstring(L, 1, &length);
    if (IsBinaryChunk(std::string_view(text, length))) {
        lua_pushnil(L);
        lua_pushstring(L, kBinaryChunkRefused);
        return 2;
    }
    lua_pushvalue(L, lua_upvalueindex(1));
    lua_insert(L, 1);
    lua_call(L, lua_gettop(L) - 1, LUA_MULTRET);
    return lua_gettop(L);
}

// The reader load calls: the script's reader (upvalue 1), with its first piece checked, and
// the script's budget looked at every few thousand pieces (upvalue 2 counts them): a reader
// of C, such as os.time, runs no Lua instruction, so the budget's hook never fires while the
// load reads it. The error ends the load, which reports it as its failure.
int CheckedPieces(lua_State* L) {
    const auto read = static_cast<int64_t>(lua_tonumber(L, lua_upvalueindex(2)));
    if ((read & kBudgetCheckMask) == kBudgetCheckMask) CheckScriptBudget(L);
    lua_pushnumber(L, static_cast<lua_Number>(read + 1));
    lua_replace(L, lua_upvalueindex(2));
    lua_pushvalue(L, lua_upvalueindex(1));
    lua_call(L, 0, 1);
    // Only the first piece decides whether the chunk is binary; a number is read as its digits.
    if (read != 0 || lua_type(L, -1) != LUA_TSTRING) return 1;
    size_t length = 0;
    const char* piece = lua_tolstring(L, -1, &length);
    if (IsBinaryChunk(std::string_view(piece, length))) {
        return luaL_error(L, "%s", kBinaryChunkRefused);
    }
    return 1;
}

// load(reader [, name]) with the standard one as upvalue.
int Load(lua_State* L) {
    luaL_checktype(L, 1, LUA_TFUNCTION);
    int count = lua_gettop(L);
    lua_pushvalue(L, lua_upvalueindex(1));
    lua_pushvalue(L, 1);
    lua_pushnumber(L, 0);
    lua_pushcclosure(L, CheckedPieces, 2);
    for (int i = 2; i <= count; ++i) lua_pushvalue(L, i);
    lua_call(L, count, LUA_MULTRET);
    return lua_gettop(L) - count;
}

void WrapGlobal(lua_State* L, const char* name, lua_CFunction wrapper) {
    lua_getglobal(L, name);
    lua_pushcclosure(L, wrapper, 1);
    lua_setglobal(L, name);
}

}  // namespace

void RegisterTextOnlyLoaders(lua_State* L) {
    WrapGlobal(L, "loadstring", LoadString);
    WrapGlobal(L, "load", Load);
}
