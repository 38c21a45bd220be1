#include "script/lua_state/bounded_list_functions.h"

#include <climits>

#include "script/lua_state/bounded_arguments.h"
#include "script/lua_state/script_budget.h"

namespace {

// How often, in values, a long walk looks at the script's budget.
constexpr int64_t kBudgetCheckMask = 0xFFFF;

bool IsIntKey(int64_t key) { return key >= INT_MIN && key <= INT_MAX; }

void RawGetAt(lua_State* L, int table, int64_t key) {
    if (IsIntKey(key)) {
        lua_rawgeti(L, table, static_cast<int>(key));
        return;
    }
    lua_pushnumber(L, static_cast<lua_Number>(key));
    lua_rawget(L, table);
}

// Sets the key of the table to the value on top, which it pops.
void RawSetAt(lua_State* L, int table, int64_t key) {
    if (IsIntKey(key)) {
        lua_rawseti(L, table, static_cast<int>(key));
        return;
    }
    lua_pushnumber(L, static_cast<lua_Number>(key));
    lua_insert(L, -2);
    lua_rawset(L, table);
}

int64_t LengthOf(lua_State* L, int table) { return static_cast<int64_t>(lua_objlen(L, table)); }

// unpack(t [, i [, j]]): t[i] to t[j], j the length by default.
int Unpack(lua_State* L) {
    luaL_checktype(L, 1, LUA_TTABLE);
    const int64_t first = OptPosition(L, 2, 1);
    const int64_t last = OptPosition(L, 3, LengthOf(L, 1));
    if (first > last) return 0;
    const int64_t count = last - first + 1;
    if (count >= INT_MAX || !lua_checkstack(L, static_cast<int>(count))) {
        return luaL_error(L, "too many results to unpack");
    }
    for (int64_t key = first; key <= last; ++key) RawGetAt(L, 1, key);
    return static_cast<int>(count);
}

// select('#', ...) is the count; select(n, ...) the values from the n-th on, counted from the
// end when n is negative.
int Select(lua_State* L) {
    const int count = lua_gettop(L);
    if (lua_type(L, 1) == LUA_TSTRING && *lua_tostring(L, 1) == '#') {
        lua_pushinteger(L, count - 1);
        return 1;
    }
    int64_t index = CheckPosition(L, 1);
    if (index < 0) {
        index += count;
    } else if (index > count) {
        index = count;
    }
    luaL_argcheck(L, 1 <= index, 1, "index out of range");
    return count - static_cast<int>(index);
}

// table.insert(t, [pos,] value): at the end, or at pos with the elements from pos on moved up
// one. A position past the end sets that key alone, as in Lua 5.1; one before the first
// element is refused, where Lua 5.1 would move every key between it and the end.
int Insert(lua_State* L) {
    luaL_checktype(L, 1, LUA_TTABLE);
    const int64_t end = LengthOf(L, 1) + 1;
    int64_t position = end;
    switch (lua_gettop(L)) {
        case 2: break;
        case 3: {
            position = CheckPosition(L, 2);
            luaL_argcheck(L, position >= 1, 2, "position out of bounds");
            for (int64_t key = end; key > position; --key) {
                RawGetAt(L, 1, key - 1);
                RawSetAt(L, 1, key);
            }
            break;
        }
        default: return luaL_error(L, "wrong number of arguments to 'insert'");
    }
    RawSetAt(L, 1, position);
    return 0;
}

void AddField(lua_State* L, luaL_Buffer& buffer, int64_t key) {
    RawGetAt(L, 1, key);
    if (!lua_isstring(L, -1)) {
        luaL_error(L, "invalid value (%s) at index %f in table for 'concat'",
                   luaL_typename(L, -1), static_cast<lua_Number>(key));
    }
    luaL_addvalue(&buffer);
}

// table.concat(t [, sep [, i [, j]]]).
int Concat(lua_State* L) {
    size_t separatorLength = 0;
    const char* separator = luaL_optlstring(L, 2, "", &separatorLength);
    luaL_checktype(L, 1, LUA_TTABLE);
    const int64_t first = OptPosition(L, 3, 1);
    const int64_t last = OptPosition(L, 4, LengthOf(L, 1));
    luaL_Buffer buffer;
    luaL_buffinit(L, &buffer);
    for (int64_t key = first; key <= last; ++key) {
        if ((key & kBudgetCheckMask) == 0) CheckScriptBudget(L);
        AddField(L, buffer, key);
        if (key != last) luaL_addlstring(&buffer, separator, separatorLength);
    }
    luaL_pushresult(&buffer);
    return 1;
}

}  // namespace

void RegisterBoundedListFunctions(lua_State* L) {
    lua_register(L, "unpack", Unpack);
    lua_register(L, "select", Select);
    lua_getglobal(L, LUA_TABLIBNAME);
    SetFunctionField(L, "insert", Insert);
    SetFunctionField(L, "concat", Concat);
    lua_pop(L, 1);
}
