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

// With no pause and no step limit the collector runs a whole cycle at every allocation, so
// one ends inside every push of an object userdata, in the allocation of its environment,
// after its handle was taken. The userdata made then keep their own objects, whether the
// handle was a spare one, new, or new while the spare ones are all kept; and a script's
// finaliser that the cycle runs there, making a thousand objects of its own, moves the
// slots under the push.
struct TCycleInPushCase {
    const char* name;
    const char* before;  // run before the collector is set to a cycle per allocation
    const char* during;
};

class CycleInPushTest : public ObjectHandlesTest,
                        public testing::WithParamInterface<TCycleInPushCase> {};

TEST_P(CycleInPushTest, EveryUserdataKeepsItsObject) {
    game.Run(GetParam().before);
    // The full collection sets the first threshold by the new pause.
    EXPECT_EQ(game.Run(std::string("collectgarbage('setpause', 0) collectgarbage('setstepmul', 0) "
                                   "collectgarbage('collect') ") +
                       GetParam().during +
                       " collectgarbage('setpause', 200) collectgarbage('setstepmul', 200)"),
              std::vector<std::string>{});
    EXPECT_EQ(game.Eval("(function() for i = 1, #kept do local want = i % 2 == 0 and 'Hero' or "
                        "'Hall' if kept[i]:getName() ~= want then return i .. ': ' .. "
                        "tostring(kept[i]) end end return 'all kept' end)()"),
              "all kept");
    EXPECT_EQ(game.Eval("made == nil or #made >= 1000"), "true") << "the finaliser ran";
    EXPECT_EQ(game.Eval("(function() for i = 1, made and #made or 0 do "
                        "if made[i]:getName() ~= 'Door' then return i end end "
                        "return 'all Door' end)()"),
              "all Door");
}

constexpr const char* kKeepTwenty =
    "kept = {} for i = 1, 20 do "
    "kept[i] = getObject(i % 2 == 0 and 'Characters[Hero]' or 'Scenes[Hall]') end";

INSTANTIATE_TEST_SUITE_P(
    Pushes, CycleInPushTest,
    testing::Values(
        TCycleInPushCase{"SpareHandles", "local dropped = {} for i = 1, 100 do "
                                         "dropped[i] = getObject('Scenes[Hall]') end",
                         kKeepTwenty},
        TCycleInPushCase{"AllSpareHandlesKept",
                         "local dropped = {} for i = 1, 5000 do "
                         "dropped[i] = getObject('Scenes[Hall]') end",
                         kKeepTwenty},
        // Each finaliser leaves the next proxy, so every cycle runs one, and makes twice
        // as many objects as the one before: in the push's own cycle more than there are
        // slots, which moves them. The ballast keeps the finalisers' allocations below the
        // threshold of a cycle of their own. The first proxy is made in a chunk of its own:
        // a register of the running chunk would still reach it.
        TCycleInPushCase{"AFinaliserMakingObjects",
                         "ballast = string.rep('x', 2^21) made = {} count = 500 "
                         "chaining = true function chain() "
                         "getmetatable(newproxy(true)).__gc = function() "
                         "if chaining then chain() end for i = 1, count do "
                         "made[#made + 1] = getObject('Scenes[Hall].SceneObjects[Door]') end "
                         "count = count * 2 end end chain()",
                         "kept = {getObject('Scenes[Hall]')} chaining = false"}),
    [](const testing::TestParamInfo<TCycleInPushCase>& info) { return info.param.name; });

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
