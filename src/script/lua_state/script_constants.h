#pragma once

#include <string>

#include <lua.hpp>

class TQuorvellan;

// The globals every script finds predefined.
// "V" + the XML name of every field id from 101 to 729, set to the id.
void RegisterFieldConstants(lua_State* L);
// The enumeration name of every table id from -1 to 35 ("eGame", "eCharacters", ...).
void RegisterTableConstants(lua_State* L, const TQuorvellan& database);
// The enumerations of the game's settings.
void RegisterEnumConstants(lua_State* L);
// emptyObject, an object holding no object; game, the database's game object.
void RegisterEmptyObject(lua_State* L);
void RegisterGameObject(lua_State* L, const TQuorvellan& database);
// DIVIDING_POINT, the point that separates the polygons of a point list.
void RegisterDividingPoint(lua_State* L);
// localAppDir, the per-user directory; not set when the text is empty.
void RegisterLocalAppDir(lua_State* L, const std::string& localDirectory);
