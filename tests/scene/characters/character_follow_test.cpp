/*
 * Walks characters after one another on a simulated clock and checks when following starts, stops
 * and resumes. The hero is placed before its followers, since a follower needs a target to link
 * to. Setting the link can start a walk at once; after that, the walk goes on as Frame advances
 * the clock and updates each character. At the outfit speed of 350 pixels per second a frame of
 * 100 ms covers 35 pixels, from which the expected positions follow.
 */
#include <gtest/gtest.h>

#include "scene/characters/character_fixture.h"

namespace {

class CharacterFollowTest : public testing::Test, public TCharacterWalkFixture {
protected:
    // The follower follows the hero within a reach of 30 pixels at scale 100.
    THCharacter& AddFollower(const char* name, TPoint at, THCharacter& hero) {
        THCharacter& follower = AddCharacter(name, at);
        follower.SetInt(CharacterFollowReachDistance, 30, eWriteSet);
        // The link goes in last, with the reach already set: it takes effect at once, and a
        // follower that is already in reach stays standing.
        follower.SetLink(CharacterFollowCharacter, hero, true);
        return follower;
    }
};

TEST_F(CharacterFollowTest, AFollowerWalksToItsTargetAndStopsInReach) {
    SetOpenWaySystem();
    THCharacter& hero = AddCharacter("Hero", {100, 100});
    THCharacter& follower = AddFollower("Follower", {300, 100}, hero);
    EXPECT_EQ(follower.GetFollowTarget(), &hero);
    EXPECT_EQ(follower.GetWalkState(), eWalkStateWalking);
    // Steps of 35 pixels lead from 300 to 160, still 60 away, and then to 125, which is 25 away:
    // five frames in all.
    EXPECT_GT(WalkToEnd(100, 20), 0);
    // Stopped at the first step within 30 pixels, not on the hero.
    EXPECT_EQ(follower.GetPosition(), (TPoint{125, 100}));
}

// Each follower keeps its own time: one standing in reach does not hold the other back.
TEST_F(CharacterFollowTest, EachFollowerReTargetsAfterASecondOfItsOwn) {
    SetOpenWaySystem();
    THCharacter& hero = AddCharacter("Hero", {100, 100});
    THCharacter& near = AddFollower("Near", {110, 100}, hero);
    THCharacter& far = AddFollower("Far", {600, 100}, hero);
    Frame(100);
    // Stopped by force at 100 ms, so that a later walk can only come from the follower targeting
    // the hero again.
    far.SetInt(CharacterState, eWalkStateStanding, eWriteForced);
    const TPoint stoppedAt = far.GetPosition();
    for (int elapsed = 200; elapsed < 1000; elapsed += 100) {
        Frame(100);
        ASSERT_EQ(far.GetWalkState(), eWalkStateStanding) << elapsed;
    }
    EXPECT_EQ(far.GetPosition(), stoppedAt);
    // This frame completes the 1000 ms; the loop before it ended at 900.
    Frame(100);
    EXPECT_EQ(far.GetWalkState(), eWalkStateWalking);
    EXPECT_EQ(far.GetPoint(CharacterDestination), hero.GetPosition());
    EXPECT_EQ(near.GetWalkState(), eWalkStateStanding);
}

TEST_F(CharacterFollowTest, NoFollowingAcrossScenesOrAfterTheLinkIsCleared) {
    SetOpenWaySystem();
    THCharacter& hero = AddCharacter("Hero", {100, 100});
    THCharacter& follower = AddFollower("Follower", {600, 100}, hero);
    follower.ClearLink(CharacterFollowCharacter, true);
    EXPECT_EQ(follower.GetFollowTarget(), nullptr);
    EXPECT_EQ(follower.GetWalkState(), eWalkStateStanding);

    THCharacter& elsewhere = Place(AddCharacterData("Elsewhere"), {600, 300});
    // The hero is 500 pixels across and 200 down from here, far beyond the reach of 20, so
    // nearness cannot be what keeps this character standing.
    elsewhere.PlaceOnScene(AddScene(), {600, 300}, -1);
    elsewhere.SetInt(CharacterFollowReachDistance, 20, eWriteSet);
    elsewhere.SetLink(CharacterFollowCharacter, hero, true);
    Frame(1500);
    EXPECT_EQ(elsewhere.GetWalkState(), eWalkStateStanding);
    EXPECT_EQ(elsewhere.GetPosition(), (TPoint{600, 300}));
}

TEST_F(CharacterFollowTest, NearnessUsesTheReachScaledByBothCharacters) {
    // The single way point gives both characters a scale of 50, wherever they stand.
    SetWaySystem({{0, 0}, {1000, 0}, {1000, 1000}, {0, 1000}}, {{{10, 100}, 50}});
    THCharacter& hero = AddCharacter("Hero", {100, 100});
    THCharacter& other = AddCharacter("Other", {105, 110});
    other.SetFollowReach(30);
    // (50 + 50) x 30 / 200 = 15; the distance is 5 + 10.
    EXPECT_TRUE(other.IsNearCharacter(hero, true));
    // 100 x 29 / 200 is 14.5 at most, just short of the distance of 15; at exactly 15 the
    // characters still counted as near.
    other.SetFollowReach(29);
    EXPECT_FALSE(other.IsNearCharacter(hero, true));
    // Without reach and without a picture shown: 50.
    other.EndAnimationState(false);
    EXPECT_TRUE(other.IsNearCharacter(hero, false));
    // Now 60 pixels away, past the 50.
    other.TakePosition({160, 100});
    EXPECT_FALSE(other.IsNearCharacter(hero, false));
}

}  // namespace
