#include "script/lua_state/safe_libraries.h"

namespace {

void RemoveField(lua_State* L, const char* table, const char* field) {
    lua_getglobal(L, table);
    if (lua_istable(L, -1)) {
        lua_pushnil(L);
        lua_setfield(L, -2, field);
    }
    lua_pop(L, 1);
}

// package.loaders is {preload, Lua files, C libraries, C roots}: only the first two stay.
void KeepLuaSearchersOnly(lua_State* L) {
    lua_getglobal(L, "package");
    lua_getfield(L, -1, "loaders");
    if (lua_istable(L, -1)) {
        for (int i = static_cast<int>(lua_objlen(L, -1)); i > 2; --i) {
            lua_pushnil(L);
            lua_rawseti(L, -2, i);
        }
    }
    lua_pop(L, 2);
}

}  // namespace

void OpenSafeLibraries(lua_State* L) {
    luaL_openlibs(L);
    RemoveField(L, "os", "execute");
    RemoveField(L, "io", "popen");
    RemoveField(L, "package", "loadlib");
    KeepLuaSearchersOnly(L);
}
