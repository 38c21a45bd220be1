#include <string>

#include <gtest/gtest.h>

#include "script/object_fixture.h"

namespace {

// What a userdata's handle does across collections: it stays, reading its own object, for
// as long as anything reaches the userdata, and goes back once the collector took it.
class ObjectHandlesTest : public testing::Test {
protected:
    size_t HeroHandles() const { return game.hero.GetHandleCount(); }

    TObjectFixture game;
};

// The churn of another object's userdata runs many cycles, whose handles are given back and
// taken again: a live userdata's handle given to a new one would read the scene.
TEST_F(ObjectHandlesTest, UserdataStillReachedKeepTheirHandlesWhileDroppedOnesGiveThemBack) {
    const size_t before = HeroHandles();
    game.Run("kept = {} for i = 1, 100 do kept[i] = getObject('Characters[Hero]') end");
    game.Run("for i = 1, 20000 do local o = getObject('Scenes[Hall]') end "
             "collectgarbage('collect')");
    EXPECT_EQ(HeroHandles(), before + 100);
    EXPECT_EQ(game.Eval("(function() for i = 1, 100 do "
                        "if kept[i]:getName() ~= 'Hero' then return i end end "
                        "return 'all Hero' end)()"),
              "all Hero");
    EXPECT_EQ(game.Eval("getObject('Scenes[Hall]'):getName()"), "Hall");
    game.Run("kept = nil collectgarbage('collect')");
    EXPECT_EQ(HeroHandles(), before);
}

TEST_F(ObjectHandlesTest, AUserdataOnlyAWeakTableHoldsGoesWithItsHandle) {
    const size_t before = HeroHandles();
    game.Run("weak = setmetatable({}, {__mode = 'v'}) weak[1] = getObject('Characters[Hero]')");
    EXPECT_EQ(HeroHandles(), before + 1);
    game.Run("collectgarbage('collect')");
    EXPECT_EQ(game.Eval("weak[1]"), "nil");
    EXPECT_EQ(HeroHandles(), before);
}

// A script's finaliser that reaches an object keeps it for that cycle: it reads the object,
// whether the object or the finaliser's proxy was made first, and the handle goes back a
// cycle later.
TEST_F(ObjectHandlesTest, AScriptsFinaliserReadsTheObjectItReaches) {
    const size_t before = HeroHandles();
    const char* orders[] = {
        "local o = getObject('Characters[Hero]') local p = newproxy(true) "
        "getmetatable(p).__gc = function() seen = o:getName() end",
        "local p = newproxy(true) local o = getObject('Characters[Hero]') "
        "getmetatable(p).__gc = function() seen = o:getName() end",
    };
    for (const char* order : orders) {
        game.Run("seen = nil");
        game.Run(order);
        game.Run("collectgarbage('collect')");
        EXPECT_EQ(game.Eval("seen"), "Hero") << order;
        game.Run("collectgarbage('collect')");
        EXPECT_EQ(HeroHandles(), before) << order;
    }
}

// The userdata still alive when the state closes give their handles back with it.
TEST(ObjectHandlesCloseTest, ClosingTheStateGivesBackTheHandlesOfLiveUserdata) {
    TGameTestDatabase db;
    TQuorvellanObject hero = db.CreateNamed(eCharacters, GameCharacterLinks, "Hero");
    const size_t before = hero.GetHandleCount();
    {
        TScriptRunner lua(db, "");
        lua.Run("kept = {} for i = 1, 50 do kept[i] = getObject('Characters[Hero]') end");
        EXPECT_EQ(hero.GetHandleCount(), before + 50);
    }
    EXPECT_EQ(hero.GetHandleCount(), before);
}

}  // namespace
