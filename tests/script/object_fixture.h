#pragma once

#include <string>

#include "model/schema/game_schema_names.h"
#include "script/object_types/object_userdata.h"
#include "script/script_fixture.h"

// A small game for the script tests, each object also a global of the Lua state:
// Characters[Hero] with the outfits Normal (its current one) and Fancy, the interfaces
// Inventory and Menu, Scenes[Hall] with the object Door (one animation, Opening) and the
// value Counter, and Models[Robot]. Its scripts also get newproxy.
class TObjectFixture : public TScriptFixture {
public:
    TObjectFixture()
        : hero(Make(eCharacters, GameCharacterLinks, "Hero")),
          normal(Make(eOutfits, CharacterOutfits, "Normal", hero)),
          fancy(Make(eOutfits, CharacterOutfits, "Fancy", hero)),
          inventory(Make(eInterfaces, GameInterfaces, "Inventory")),
          menu(Make(eInterfaces, GameInterfaces, "Menu")),
          hall(Make(eScenes, GameSceneLinks, "Hall")),
          door(Make(eObjects, SceneObjects, "Door", hall)),
          opening(Make(eAnimations, ObjectAnimations, "Opening", door)),
          counter(Make(eValues, SceneValues, "Counter", hall)),
          robot(Make(eModels, GameModelLinks, "Robot")) {
        hero.SetLink(CharacterCurrentOutfit, normal, false);
        for (auto [name, object] : {std::pair{"hero", &hero}, {"normal", &normal},
                                    {"fancy", &fancy}, {"inventory", &inventory},
                                    {"menu", &menu}, {"hall", &hall}, {"door", &door},
                                    {"opening", &opening}, {"counter", &counter},
                                    {"robot", &robot}}) {
            SetGlobal(name, *object);
        }
        lua_register(L(), "newproxy", NewProxy);
        ClearLog();
    }

    void SetGlobal(const char* name, const TQuorvellanObject& object) {
        PushObjectUserdata(L(), object);
        lua_setglobal(L(), name);
    }

    // Lua's own newproxy(true), which the sandbox leaves out: a userdata whose metatable a
    // script may give a finaliser, for the tests of what the collector does around one.
    static int NewProxy(lua_State* L) {
        lua_newuserdata(L, 0);
        lua_newtable(L);
        lua_setmetatable(L, -2);
        return 1;
    }

    TQuorvellanObject hero, normal, fancy, inventory, menu, hall, door, opening, counter, robot;
};
