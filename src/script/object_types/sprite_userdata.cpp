/*
 * Gives scripts a sprite value: a Lua userdata whose block holds just a pointer to a heap sprite
 * that it owns. createSprite fills the block, the methods reach the sprite through
 * CheckSpriteUserdata, and __gc deletes it. The pointer can be null, before creation ends or after
 * collection, and both places that read it allow for that.
 */
#include "script/object_types/sprite_userdata.h"

#include <string>

#include "model/core/sprite.h"
#include "script/conversion/lua_values.h"
#include "script/object_types/method_metatable.h"

namespace {

struct TSpriteBlock {
    TSprite* sprite;
};

TSpriteBlock* BlockAt(lua_State* L, int index) {
    return static_cast<TSpriteBlock*>(luaL_checkudata(L, index, kSpriteTypeName));
}

int CreateSprite(lua_State* L) {
    // Raises for a missing or unusable path before anything is allocated. A number is turned into
    // a string in its stack slot, so the later read finds text.
    luaL_checkstring(L, 1);
    auto* block = static_cast<TSpriteBlock*>(lua_newuserdata(L, sizeof(TSpriteBlock)));
    // Must be null before the metatable is attached: from then on __gc can run on this block, and
    // deleting null does nothing.
    block->sprite = nullptr;
    luaL_getmetatable(L, kSpriteTypeName);
    lua_setmetatable(L, -2);
    // Made after the Lua calls that can raise and stored at once, so no error of theirs can leave
    // a sprite without an owner.
    block->sprite = new TSprite();
    block->sprite->SetPath(LuaText(L, 1));
    return 1;
}

// The path is pushed from the sprite's own text: nothing is made that an error of the push,
// running out of memory, would leave behind.
int SpriteToString(lua_State* L) {
    TSprite& sprite = CheckSpriteUserdata(L, 1);
    if (sprite.IsEmpty()) {
        lua_pushliteral(L, "Sprite: Empty");
        return 1;
    }
    lua_pushliteral(L, "Sprite: path ");
    const std::string& path = sprite.GetPath();
    lua_pushlstring(L, path.data(), path.size());
    lua_pushfstring(L, ", width %d, height %d, pos (%d,%d)", int(sprite.GetWidth()),
                    int(sprite.GetHeight()), int(sprite.GetPosition().x),
                    int(sprite.GetPosition().y));
    lua_concat(L, 3);
    return 1;
}

int SpriteCollect(lua_State* L) {
    TSpriteBlock* block = BlockAt(L, 1);
    delete block->sprite;
    // Later calls on this userdata then see a collected sprite, and a second __gc deletes nothing.
    block->sprite = nullptr;
    return 0;
}

int SetPath(lua_State* L) {
    TSprite& sprite = CheckSpriteUserdata(L, 1);
    if (lua_type(L, 2) == LUA_TSTRING) sprite.SetPath(LuaText(L, 2));
    return 0;
}

int GetPath(lua_State* L) {
    const std::string& path = CheckSpriteUserdata(L, 1).GetPath();
    lua_pushlstring(L, path.data(), path.size());
    return 1;
}

int GetWidth(lua_State* L) {
    lua_pushinteger(L, CheckSpriteUserdata(L, 1).GetWidth());
    return 1;
}

int GetHeight(lua_State* L) {
    lua_pushinteger(L, CheckSpriteUserdata(L, 1).GetHeight());
    return 1;
}

// The position is the last argument; the scale stays.
int SetPosition(lua_State* L) {
    TSprite& sprite = CheckSpriteUserdata(L, 1);
    int last = lua_gettop(L);
    // A top of 1 means only the sprite itself was passed.
    if (last < 2 || lua_type(L, last) != LUA_TTABLE) return 0;
    TPoint position;
    LuaToPoint(L, last, position);
    sprite.SetPosition(position, 0);
    return 0;
}

int GetPosition(lua_State* L) {
    PointToLua(L, CheckSpriteUserdata(L, 1).GetPosition());
    return 1;
}

const luaL_Reg kSpriteMetamethods[] = {
    {"__tostring", SpriteToString},
    {"__gc", SpriteCollect},
    {nullptr, nullptr},
};

const luaL_Reg kSpriteMethods[] = {
    {"setPath", SetPath},
    {"getPath", GetPath},
    {"getWidth", GetWidth},
    {"getHeight", GetHeight},
    {"setPosition", SetPosition},
    {"getPosition", GetPosition},
    {nullptr, nullptr},
};

}  // namespace

TSprite& CheckSpriteUserdata(lua_State* L, int index) {
    TSpriteBlock* block = BlockAt(L, index);
    // A sprite read after its userdata was collected (from a script's own finaliser) is
    // an empty sprite.
    static TSprite collected;
    if (!block->sprite) {
        // All collected sprites share this one object, so it is reset on each use; otherwise a
        // path set through one would show up in the next.
        collected = TSprite();
        return collected;
    }
    return *block->sprite;
}

void RegisterSpriteMetatable(lua_State* L) {
    // Comes before the global, since createSprite looks the metatable up by its name.
    RegisterMethodMetatable(L, kSpriteTypeName, kSpriteMethods, kSpriteMetamethods);
    lua_register(L, "createSprite", CreateSprite);
}
