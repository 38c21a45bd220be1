#include "script/conversion/lua_keys.h"

#include <cstring>
#include <map>
#include <string>

namespace {

// The registry reference of each kept key.
std::map<std::string, int, std::less<>>& KeptKeys() {
    static std::map<std::string, int, std::less<>> keys;
    return keys;
}

constexpr const char* kTableFormKeys[] = {"x",    "y",        "width",        "height",
                                          "path", "position", "transparency", "transpcolor",
                                          "pause"};

// Whether the value on top of the stack is the key's string: a reference of a state that
// was closed without its keys forgotten names some other value.
bool IsKeyOnTop(lua_State* L, std::string_view key) {
    size_t length = 0;
    const char* text = lua_type(L, -1) == LUA_TSTRING ? lua_tolstring(L, -1, &length) : nullptr;
    return text && length == key.size() && std::memcmp(text, key.data(), length) == 0;
}

}  // namespace

void KeepLuaKey(lua_State* L, std::string_view key) {
    if (KeptKeys().contains(key)) return;
    lua_pushlstring(L, key.data(), key.size());
    const int reference = luaL_ref(L, LUA_REGISTRYINDEX);
    KeptKeys().emplace(std::string(key), reference);
}

void KeepTableFormKeys(lua_State* L) {
    for (const char* key : kTableFormKeys) KeepLuaKey(L, key);
}

void ForgetLuaKeys() { KeptKeys().clear(); }

void PushLuaKey(lua_State* L, std::string_view key) {
    auto kept = KeptKeys().find(key);
    if (kept != KeptKeys().end()) {
        lua_rawgeti(L, LUA_REGISTRYINDEX, kept->second);
        if (IsKeyOnTop(L, key)) return;
        lua_pop(L, 1);
    }
    lua_pushlstring(L, key.data(), key.size());
}
