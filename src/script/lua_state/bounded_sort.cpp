#include "script/lua_state/bounded_sort.h"

#include <cstdint>

#include "script/lua_state/bounded_arguments.h"
#include "script/lua_state/script_budget.h"

// The table is argument 1, the comparator (or nil) argument 2. Nothing here has a destructor:
// every comparison can raise.

namespace {

// How often, in comparisons, the sort looks at the script's budget.
constexpr int64_t kBudgetCheckMask = 0xFFF;

struct TSort {
    lua_State* L;
    int64_t comparisons;
};

// Sets t[i] to the value on top and t[j] to the one below it, and pops both.
void SetTwo(lua_State* L, int i, int j) {
    lua_rawseti(L, 1, i);
    lua_rawseti(L, 1, j);
}

// Whether the value at a comes before the one at b (both negative stack indices).
bool Before(TSort& sort, int a, int b) {
    if ((++sort.comparisons & kBudgetCheckMask) == 0) CheckScriptBudget(sort.L);
    lua_State* L = sort.L;
    if (lua_isnil(L, 2)) return lua_lessthan(L, a, b) != 0;
    lua_pushvalue(L, 2);
    lua_pushvalue(L, a - 1);
    lua_pushvalue(L, b - 2);
    lua_call(L, 2, 1);
    const bool before = lua_toboolean(L, -1) != 0;
    lua_pop(L, 1);
    return before;
}

// Puts t[l], t[(l+u)/2] and t[u] in order; the middle one is the pivot.
void OrderThree(TSort& sort, int l, int i, int u) {
    lua_State* L = sort.L;
    lua_rawgeti(L, 1, i);
    lua_rawgeti(L, 1, l);
    if (Before(sort, -2, -1)) {
        SetTwo(L, i, l);
        return;
    }
    lua_pop(L, 1);
    lua_rawgeti(L, 1, u);
    if (Before(sort, -1, -2)) {
        SetTwo(L, i, u);
    } else {
        lua_pop(L, 2);
    }
}

// With the pivot moved to u-1, moves every value before it below it and every value after
// it above it; returns where the pivot ends. A comparator that is no order can run the
// walks past the range, which is an error.
int Partition(TSort& sort, int l, int u) {
    lua_State* L = sort.L;
    int i = l;
    int j = u - 1;
    for (;;) {
        while (lua_rawgeti(L, 1, ++i), Before(sort, -1, -2)) {
            if (i > u) luaL_error(L, "invalid order function for sorting");
            lua_pop(L, 1);
        }
        while (lua_rawgeti(L, 1, --j), Before(sort, -3, -1)) {
            if (j < l) luaL_error(L, "invalid order function for sorting");
            lua_pop(L, 1);
        }
        if (j < i) {
            lua_pop(L, 3);
            return i;
        }
        SetTwo(L, i, j);
    }
}

// Sorts t[l..u]: the smaller part by recursion, so that the depth stays logarithmic, the
// larger one in this same frame.
void SortRange(TSort& sort, int l, int u) {
    lua_State* L = sort.L;
    while (l < u) {
        lua_rawgeti(L, 1, l);
        lua_rawgeti(L, 1, u);
        if (Before(sort, -1, -2)) {
            SetTwo(L, l, u);
        } else {
            lua_pop(L, 2);
        }
        if (u - l == 1) return;
        int i = (l + u) / 2;
        OrderThree(sort, l, i, u);
        if (u - l == 2) return;
        lua_rawgeti(L, 1, i);
        lua_pushvalue(L, -1);
        lua_rawgeti(L, 1, u - 1);
        SetTwo(L, i, u - 1);
        i = Partition(sort, l, u);
        lua_rawgeti(L, 1, u - 1);
        lua_rawgeti(L, 1, i);
        SetTwo(L, u - 1, i);
        int j = 0;
        if (i - l < u - i) {
            j = l;
            i = i - 1;
            l = i + 2;
        } else {
            j = i + 1;
            i = u;
            u = j - 2;
        }
        SortRange(sort, j, i);
    }
}

// table.sort(t [, comp]).
int Sort(lua_State* L) {
    luaL_checktype(L, 1, LUA_TTABLE);
    const int length = static_cast<int>(lua_objlen(L, 1));
    luaL_checkstack(L, 40, "");
    if (!lua_isnoneornil(L, 2)) luaL_checktype(L, 2, LUA_TFUNCTION);
    lua_settop(L, 2);
    TSort sort{L, 0};
    SortRange(sort, 1, length);
    return 0;
}

}  // namespace

void RegisterBoundedSort(lua_State* L) {
    lua_getglobal(L, LUA_TABLIBNAME);
    SetFunctionField(L, "sort", Sort);
    lua_pop(L, 1);
}
