#include "script/lua_state/safe_libraries.h"

#include "script/lua_state/bounded_list_functions.h"
#include "script/lua_state/bounded_sort.h"
#include "script/lua_state/bounded_string_functions.h"
#include "script/lua_state/script_budget.h"
#include "script/lua_state/text_chunks.h"

namespace {

// The os functions that only read the clock and the calendar.
constexpr const char* kKeptOsFunctions[] = {"time", "clock", "date", "difftime"};

void OpenLibrary(lua_State* L, const char* name, lua_CFunction open) {
    lua_pushcfunction(L, open);
    lua_pushstring(L, name);
    lua_call(L, 1, 0);
}

void RemoveGlobal(lua_State* L, const char* name) {
    lua_pushnil(L);
    lua_setglobal(L, name);
}

// A fresh os table with the kept functions only, also as the loaded module, so that no
// table holding the others stays reachable.
void KeepClockOfOs(lua_State* L) {
    OpenLibrary(L, LUA_OSLIBNAME, luaopen_os);
    lua_getglobal(L, LUA_OSLIBNAME);
    lua_createtable(L, 0, 4);
    for (const char* name : kKeptOsFunctions) {
        lua_getfield(L, -2, name);
        lua_setfield(L, -2, name);
    }
    lua_getfield(L, LUA_REGISTRYINDEX, "_LOADED");
    lua_pushvalue(L, -2);
    lua_setfield(L, -2, LUA_OSLIBNAME);
    lua_pop(L, 1);
    lua_setglobal(L, LUA_OSLIBNAME);
    lua_pop(L, 1);
}

}  // namespace

void OpenSafeLibraries(lua_State* L) {
    OpenLibrary(L, "", luaopen_base);
    OpenLibrary(L, LUA_TABLIBNAME, luaopen_table);
    OpenLibrary(L, LUA_STRLIBNAME, luaopen_string);
    OpenLibrary(L, LUA_MATHLIBNAME, luaopen_math);
    RemoveGlobal(L, "dofile");
    RemoveGlobal(L, "loadfile");
    // A userdata with a finaliser of the script's own: the collector would run script code
    // inside any allocation, in the middle of the player's own work.
    RemoveGlobal(L, "newproxy");
    KeepClockOfOs(L);
    RegisterTextOnlyLoaders(L);
    RegisterStoppableXPCall(L);
    RegisterBoundedStringFunctions(L);
    RegisterBoundedListFunctions(L);
    RegisterBoundedSort(L);
}
