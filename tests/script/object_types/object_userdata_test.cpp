#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <lua.hpp>

#include "script/object_fixture.h"

namespace {

using TLines = std::vector<std::string>;

class ObjectUserdataTest : public testing::Test {
protected:
    TObjectFixture game;
};

TEST_F(ObjectUserdataTest, TheEmptyObjectReadsTheDefaultsOfANullHandle) {
    const std::vector<std::pair<const char*, const char*>> cases = {
        {"tostring(emptyObject)", "---Empty---"},
        {"emptyObject:isEmpty()", "true"},
        {"emptyObject:getInt(VCharacterAnimState)", "-1"},
        {"emptyObject:getFloat(VOutfitLightPosX)", "-1"},
        {"emptyObject:getBool(VCharacterActive)", "false"},
        {"emptyObject:getStr(VValueString) == ''", "true"},
        {"emptyObject:getPoint(VCharacterPosition).x", "0"},
        {"#emptyObject:getLinks(VCharacterInterfaces)", "0"},
        {"emptyObject:getLink(VCharacterCurrentOutfit):isEmpty()", "true"},
        {"emptyObject:getId().tableId .. ',' .. emptyObject:getId().id", "-1,-1"},
    };
    for (const auto& [expression, expected] : cases) {
        EXPECT_EQ(game.Eval(expression), expected) << expression;
    }
}

TEST_F(ObjectUserdataTest, ObjectsShowNameTableAndIdAndReadTheirFields) {
    game.hero.SetInt(CharacterAnimState, 7, eWriteQuiet);
    game.hero.SetPoint(CharacterPosition, TPoint{12, -3}, eWriteQuiet);
    std::string heroId = std::to_string(game.hero.GetId().objectId);
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"tostring(hero)", "Hero (0," + heroId + ")"},
        {"hero:getName()", "Hero"},
        {"hero:getInt(VCharacterAnimState)", "7"},
        {"hero:getPoint(VCharacterPosition).x .. ',' .. hero:getPoint(VCharacterPosition).y",
         "12,-3"},
        {"hero:getLink(VCharacterCurrentOutfit):getName()", "Normal"},
        {"normal:getParent():getName()", "Hero"},
        {"hero:getObject('.CharacterCurrentOutfit'):getName()", "Normal"},
        // A field id given as digits in a string is no field id.
        {"select('#', hero:getInt('" + std::to_string(CharacterAnimState) + "'))", "0"},
        {"select('#', hero:getInt())", "0"},
    };
    for (const auto& [expression, expected] : cases) {
        EXPECT_EQ(game.Eval(expression), expected) << expression;
    }
}

TEST_F(ObjectUserdataTest, TwoUserdataOfOneObjectDifferButTheirIdsAgree) {
    EXPECT_EQ(game.Eval("getObject('Characters[Hero]') == getObject('Characters[Hero]')"), "false");
    EXPECT_EQ(game.Eval("getObject('Characters[Hero]'):getId().id == hero:getId().id"), "true");
}

// One row per (Lua value, field kind): what the field reads afterwards, the error raised
// (without the script position in front) and the lines logged.
struct TSetValueCase {
    const char* statement;
    const char* check;
    const char* expected;
    std::string error;
    TLines log;
};

// Runs the statement under pcall; the error text after its position, or "".
std::string RunProtected(TObjectFixture& game, const std::string& statement, TLines& log) {
    log = game.Run(std::string("ok, err = pcall(function() ") + statement + " end)");
    std::string error = game.Eval("err");
    size_t position = error.find("]:1: ");
    return error == "nil" ? "" : error.substr(position == std::string::npos ? 0 : position + 5);
}

// Each row in a game of its own.
TEST(ObjectSetValueTest, SetValueWritesByLuaTypeAndFieldKind) {
    std::string heroId, counterId, robotId;
    {
        TObjectFixture game;
        heroId = std::to_string(game.hero.GetId().objectId);
        counterId = std::to_string(game.counter.GetId().objectId);
        robotId = std::to_string(game.robot.GetId().objectId);
    }
    const std::string failed = "call to setValue on object Hero (eCharacters," + heroId +
                               ") failed\n";
    const std::vector<TSetValueCase> cases = {
        {"hero:setValue(VCharacterActive, false)", "hero:getBool(VCharacterActive)", "false", "",
         {}},
        {"hero:setValue(VCharacterActive, 0)", "hero:getBool(VCharacterActive)", "true", "", {}},
        {"hero:setValue(VCharacterAnimState, 2.9)", "hero:getInt(VCharacterAnimState)", "2", "",
         {}},
        {"hero:setValue(VCharacterAnimState, -2.9)", "hero:getInt(VCharacterAnimState)", "-2", "",
         {}},
        {"hero:setValue(VCharacterAnimState, 1e300)", "hero:getInt(VCharacterAnimState)",
         "2147483647", "", {}},
        {"normal:setValue(VOutfitLightPosX, 0.5)", "normal:getFloat(VOutfitLightPosX)", "0.5", "",
         {}},
        {"counter:setValue(VValueString, 'hi')", "counter:getStr(VValueString)", "hi", "", {}},
        {"hero:setValue(VCharacterWalkingSound, 'steps.ogg')",
         "hero:getPath(VCharacterWalkingSound)", "steps.ogg", "", {}},
        {"hero:setValue(VCharacterCurrentOutfit, 'Characters[Hero].CharacterOutfits[Fancy]')",
         "hero:getLink(VCharacterCurrentOutfit):getName()", "Fancy", "", {}},
        {"hero:setValue(VCharacterCurrentOutfit, fancy)",
         "hero:getLink(VCharacterCurrentOutfit):getName()", "Fancy", "", {}},
        {"hero:setValue(VCharacterPosition, {x = 4, y = 5})",
         "hero:getPoint(VCharacterPosition).y", "5", "", {}},
        // What the reader got is written, the missing height as 0.
        {"hero:setValue(VCharacterDialogArea, {x = 1, y = 2, width = 3})",
         "hero:getRect(VCharacterDialogArea).width .. hero:getRect(VCharacterDialogArea).height",
         "30", "", {}},
        {"hero:setValue(VCharacterDialogActiveScrollUp, {path = 'up.png', pause = 40})",
         "hero:getSprite(VCharacterDialogActiveScrollUp).pause", "40", "", {}},
        {"door:setValue(VObjectPolygon, {{x = 1, y = 2}, DIVIDING_POINT, {x = 3, y = 4}})",
         "#door:getPoints(VObjectPolygon) .. door:getPoints(VObjectPolygon)[2].x", "3-10000", "",
         {}},
        {"hall:setValue(VSceneSavegameAreas, {{x = 1, y = 2, width = 3, height = 4}})",
         "hall:getRects(VSceneSavegameAreas)[1].height", "4", "", {}},
        {"opening:setValue(VAnimationSprites, {{path = 'a.png'}, {path = 'b.png'}})",
         "opening:getSprites(VAnimationSprites)[2].path", "b.png", "", {}},
        {"hero:setValue(VCharacterInterfaces, {menu, 'Interfaces[Inventory]'})",
         "hero:getLinks(VCharacterInterfaces)[2]:getName()", "Inventory", "", {}},
        {"hero:setValue(VCharacterWalkingSound, nil)", "hero:getPath(VCharacterWalkingSound)", "",
         "", {}},
        {"hero:setValue(VCharacterWalkingSound, print)", "hero:getPath(VCharacterWalkingSound)",
         "", "", {}},
        {"counter:setValue(VValueInt, 'x')", "counter:getInt(VValueInt)", "-1",
         "call to setValue on object Counter (eValues," + counterId + ") failed\n",
         {}},
        {"hero:setValue(VCharacterAnimState, '5')", "hero:getInt(VCharacterAnimState) ~= 5",
         "true", failed, {}},
        {"hero:setValue(VCharacterWalkingSound, 3)", "hero:getPath(VCharacterWalkingSound)", "",
         failed, {}},
        {"hero:setValue(VCharacterCurrentOutfit, 'Outfits[Nobody]')",
         "hero:getLink(VCharacterCurrentOutfit):getName()", "Normal", failed,
         {"Warning: Can't find object \"Nobody\" in table \"Outfits\"."}},
        {"hero:setValue(VCharacterInterfaces, {menu, 7})", "#hero:getLinks(VCharacterInterfaces)",
         "0", failed, {}},
        {"hero:setValue(VCharacterPosition, createSprite('a.png'))",
         "hero:getPoint(VCharacterPosition).x", "0", failed, {}},
        // A link wants an object: a sprite there is a wrong argument, not a failed write.
        {"hero:setValue(VCharacterCurrentOutfit, createSprite('a.png'))",
         "hero:getLink(VCharacterCurrentOutfit):getName()", "Normal",
         "bad argument #2 to 'setValue' (Quorvellan.TQuorvellanObject expected, got userdata)",
         {}},
        {"robot:setValue(VModelTextures, {'a.png'})", "#robot:getPaths(VModelTextures)", "0",
         "call to setValue on object Robot (eModels," + robotId + ") failed\n",
         {}},
        {"hero:setValue('512', 1)", "hero:getPoint(VCharacterPosition).x", "0",
         "call to setValue on object Hero (eCharacters," + heroId +
             ") failed, first argument is not a number.\n",
         {}},
    };
    for (const TSetValueCase& row : cases) {
        TObjectFixture fresh;
        TLines log;
        EXPECT_EQ(RunProtected(fresh, row.statement, log), row.error) << row.statement;
        EXPECT_EQ(fresh.Eval(row.check), row.expected) << row.statement;
        EXPECT_EQ(log, row.log) << row.statement;
    }
}

TEST_F(ObjectUserdataTest, ASpriteWhereAnObjectIsExpectedRaisesTheArgumentError) {
    TLines log = game.Run("local s = createSprite('a.png'); emptyObject.getName(s)");
    ASSERT_EQ(log.size(), 2u);
    EXPECT_NE(log[0].find("Quorvellan.TQuorvellanObject expected, got userdata"),
              std::string::npos)
        << log[0];
}

// Scripts have no debug library, but the methods must not trust a metatable alone: a
// userdata given the object type's metatable by the host is still refused when its block is
// not an object's. The sprite gets its own metatable back, so that its collection frees it.
TEST_F(ObjectUserdataTest, AUserdataGivenTheObjectMetatableIsStillRefused) {
    game.Run("sprite = createSprite('a.png')");
    auto giveMetatable = [](const char* typeName) {
        lua_State* L = GetLuaState();
        lua_getglobal(L, "sprite");
        luaL_getmetatable(L, typeName);
        lua_setmetatable(L, -2);
        lua_pop(L, 1);
    };
    giveMetatable(kObjectTypeName);
    const std::string error = game.Eval(
        "(function() local ok, message = pcall(function() return sprite:getName() end); "
        "return message end)()");
    giveMetatable("Quorvellan.TSprite");
    EXPECT_NE(error.find("Quorvellan.TQuorvellanObject expected, got userdata"),
              std::string::npos)
        << error;
}

// A script sees the methods of both types, and may add methods of its own, but neither the
// metatables nor their metamethods: a sprite's __gc called by a script would free the
// sprite while the player still used it.
TEST_F(ObjectUserdataTest, ScriptsReachTheMethodsButNotTheMetatables) {
    game.Run("sprite = createSprite('a.png')");
    const std::vector<std::pair<const char*, const char*>> cases = {
        {"type(getmetatable(hero).getName)", "function"},
        {"getmetatable(hero) == getmetatable(emptyObject)", "true"},
        {"getmetatable(hero).__tostring", "nil"},
        {"getmetatable(hero).__index", "nil"},
        {"hero.__index", "nil"},
        {"type(getmetatable(sprite).getPath)", "function"},
        {"getmetatable(sprite).__gc", "nil"},
        {"sprite.__gc", "nil"},
        {"sprite.__tostring", "nil"},
        {"(function() getmetatable(hero).shout = function(o) return o:getName() .. '!' end "
         "return door:shout() end)()",
         "Door!"},
        {"tostring(sprite)", "Sprite: path a.png, width 0, height 0, pos (0,0)"},
        {"tostring(hero) == 'Hero (0,' .. hero:getId().id .. ')'", "true"},
    };
    for (const auto& [expression, expected] : cases) {
        EXPECT_EQ(game.Eval(expression), expected) << expression;
    }
    EXPECT_NE(game.Eval("select(2, pcall(setmetatable, hero, {}))").find("table expected"),
              std::string::npos);
}

TEST_F(ObjectUserdataTest, CollectedUserdataGiveBackEveryHandle) {
    size_t handles = game.hero.GetHandleCount();
    game.Run("for i = 1, 10000 do local o = getObject('Characters[Hero]'); o:getName() end");
    // The result of the last command call holds its object until the next call.
    game.Run("getTime() collectgarbage('collect')");
    EXPECT_EQ(game.hero.GetHandleCount(), handles);
}

TEST_F(ObjectUserdataTest, AnObjectDeletedWhileAScriptHoldsItBecomesEmpty) {
    game.Run("held = getObject('Scenes[Hall].SceneValues[Counter]')");
    game.counter.Delete();
    EXPECT_EQ(game.Eval("held:isEmpty()"), "true");
    EXPECT_EQ(game.Eval("held"), "---Empty---");
}

TEST_F(ObjectUserdataTest, SpritesKeepTheirPathAndPosition) {
    const std::vector<std::pair<const char*, const char*>> cases = {
        {"createSprite('pics/a.png'):getPath()", "pics/a.png"},
        {"createSprite('a.png')", "Sprite: path a.png, width 0, height 0, pos (0,0)"},
        {"createSprite('')", "Sprite: Empty"},
        {"(function() local s = createSprite('a.png'); s:setPosition({x = 3.7, y = 4}); "
         "return s:getPosition().x .. ',' .. s:getPosition().y end)()",
         "3,4"},
        {"(function() local s = createSprite('a.png'); s:setPath(5); return s:getPath() end)()",
         "a.png"},
        {"createSprite('a.png'):getWidth()", "0"},
    };
    for (const auto& [expression, expected] : cases) {
        EXPECT_EQ(game.Eval(expression), expected) << expression;
    }
    TLines log = game.Run("createSprite()");
    ASSERT_EQ(log.size(), 2u);
    EXPECT_NE(log[0].find("bad argument #1 to 'createSprite'"), std::string::npos) << log[0];
}

// Defines raiseInNextStep(f, ...): the next allocation's collection step runs a finaliser
// that raises, then the function is called with the arguments under pcall; it gives back
// "false" and the finaliser's error when that reached the call. The collector is set to
// finish a whole cycle in one step, and a full collection before the drop leaves no step
// half done, so the first allocation of the call is where the finaliser runs.
constexpr const char* kRaiseInNextStep = R"(
function raiseInNextStep(f, ...)
    collectgarbage('setpause', 0)
    collectgarbage('setstepmul', 1000000)
    local proxy = newproxy(true)
    getmetatable(proxy).__gc = function() error('finaliser raised') end
    collectgarbage('collect')
    proxy = nil
    local ok, message = pcall(f, ...)
    collectgarbage('setpause', 200)
    collectgarbage('setstepmul', 200)
    return tostring(ok) .. ' ' .. tostring(message)
end
)";

struct TRaisingCase {
    const char* call;
    // The object whose handles the call makes.
    TQuorvellanObject TObjectFixture::*object;
};

// Each call, cut short by the raise in its first allocation, leaves no handle behind and
// the state usable; and nothing of what it made in C++ (a list read from the object, a
// text) is left behind either, which the leak check at the end of the run would report:
// the names, the path and the lists are too long to fit into their objects. The first row
// is the helper's own check, an allocation in Lua.
TEST(ObjectRaisingFinaliserTest, ACallThatARaisingFinaliserCutsShortLeavesNoHandleBehind) {
    const std::vector<TRaisingCase> cases = {
        {"function() return {} end", &TObjectFixture::hero},
        {"normal.getParent, normal", &TObjectFixture::hero},
        {"hero.getLink, hero, VCharacterCurrentOutfit", &TObjectFixture::normal},
        {"hero.getObject, hero, '.CharacterCurrentOutfit'", &TObjectFixture::normal},
        {"hero.getLinks, hero, VCharacterInterfaces", &TObjectFixture::menu},
        {"getObject, 'Characters[Hero]'", &TObjectFixture::hero},
        {"hero.getId, hero", &TObjectFixture::hero},
        {"hero.getName, hero", &TObjectFixture::hero},
        {"tostring, hero", &TObjectFixture::hero},
        {"hero.getSprite, hero, VCharacterDialogActiveScrollUp", &TObjectFixture::hero},
        {"createSprite, 'a.png'", &TObjectFixture::hero},
        {"door.getPoints, door, VObjectPolygon", &TObjectFixture::door},
        {"opening.getSprites, opening, VAnimationSprites", &TObjectFixture::opening},
        {"hero.setValue, hero, VCharacterPosition, 'no point'", &TObjectFixture::hero},
        {"tostring, sprite", &TObjectFixture::hero},
        {"sprite.getPath, sprite", &TObjectFixture::hero},
    };
    const char* setUp = R"(
        hero:setName('a hero with a name too long for a short text')
        door:setValue(VObjectPolygon, {{x = 1, y = 2}, {x = 3, y = 4}})
        opening:setValue(VAnimationSprites, {{path = 'pictures/a long path of a frame.png'}})
        sprite = createSprite('pictures/a long path of a sprite.png')
    )";
    for (const TRaisingCase& row : cases) {
        TObjectFixture game;
        game.Run(kRaiseInNextStep);
        game.Run("hero:setValue(VCharacterInterfaces, {menu, inventory})");
        game.Run(setUp);
        game.Run("collectgarbage('collect')");
        const TQuorvellanObject& object = game.*row.object;
        size_t handles = object.GetHandleCount();
        std::string result = game.Eval(std::string("raiseInNextStep(") + row.call + ")");
        EXPECT_TRUE(result.starts_with("false ")) << row.call << ": " << result;
        EXPECT_NE(result.find("finaliser raised"), std::string::npos) << row.call << ": " << result;
        game.Run("collectgarbage('collect')");
        EXPECT_EQ(object.GetHandleCount(), handles) << row.call;
        EXPECT_EQ(game.Run("print(hero:getLink(VCharacterCurrentOutfit):getName())"),
                  TLines{"Normal"})
            << row.call;
    }
}

}  // namespace
