#pragma once

#include <lua.hpp>

class TSprite;

// The sprite type of scripts: a userdata holding a sprite of its own (a path, a size and a
// position), made by the global createSprite(path).
inline constexpr const char* kSpriteTypeName = "Quorvellan.TSprite";

// The metatable and the global createSprite.
void RegisterSpriteMetatable(lua_State* L);
// The sprite of the sprite userdata at the index; raises Lua's argument error otherwise.
TSprite& CheckSpriteUserdata(lua_State* L, int index);
