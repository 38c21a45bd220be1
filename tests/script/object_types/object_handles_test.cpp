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

// The collector marks a userdata as finalised when it finds it unreached, even one without a
// finaliser that a script's finaliser then brings back by storing it. That userdata still
// reads its own object after further cycles that hand out handles by the thousand, whether
// its handle would be kept for reuse (the userdata made before many others) or go back to
// the heap (made after them), and its handle goes back once the script lets go of it.
struct TBroughtBackOrder {
    const char* name;
    const char* chunk;  // makes the userdata as the local o, and 6000 others in dropped
};

class BroughtBackUserdataTest : public ObjectHandlesTest,
                                public testing::WithParamInterface<TBroughtBackOrder> {};

TEST_P(BroughtBackUserdataTest, KeepsItsObject) {
    const size_t before = HeroHandles();
    game.Run(std::string("dropped = {} ") + GetParam().chunk +
             " getmetatable(newproxy(true)).__gc = function() back = o end dropped = nil");
    game.Run("for i = 1, 4 do collectgarbage('collect') end "
             "made = {} for i = 1, 8000 do made[i] = getObject('Scenes[Hall]') end");
    EXPECT_EQ(game.Eval("tostring(back) == tostring(hero)"), "true");
    EXPECT_EQ(game.Eval("back:getLink(VCharacterCurrentOutfit):getName()"), "Normal");
    EXPECT_EQ(HeroHandles(), before + 1);
    game.Run("back = nil made = nil collectgarbage('collect') collectgarbage('collect')");
    EXPECT_EQ(HeroHandles(), before);
}

INSTANTIATE_TEST_SUITE_P(
    Orders, BroughtBackUserdataTest,
    testing::Values(
        TBroughtBackOrder{"MadeBeforeTheOthers",
                          "local o = getObject('Characters[Hero]') "
                          "for i = 1, 6000 do dropped[i] = getObject('Scenes[Hall]') end"},
        TBroughtBackOrder{"MadeAfterTheOthers",
                          "for i = 1, 6000 do dropped[i] = getObject('Scenes[Hall]') end "
                          "local o = getObject('Characters[Hero]')"}),
    [](const testing::TestParamInfo<TBroughtBackOrder>& info) { return info.param.name; });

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
