/*
 * Walks a character by writing a destination, or an object to go to, then letting simulated time
 * pass and reading back position, direction and state. The way system is set up before the
 * destination, because that write already plans the way and starts or refuses the walk. Expected
 * positions follow from the speed: 350 pixels per second is 35 pixels in a 100 ms frame at full
 * scale. The step length is checked by a table, while arrival, planning, refusal and interruption
 * have tests of their own.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "scene/characters/character_fixture.h"
#include "scene/menu_pause/menu_pause_timer.h"
#include "support/log_capture.h"

namespace {

class CharacterWalkingTest : public testing::Test, public TCharacterWalkFixture {};

// One row of the step table. The walk starts at x = 100 and heads right along y = 100, so
// expectedX is 100 plus the length of a single step.
struct TStepCase {
    // Becomes part of the generated test's name, so it has to be unique in the table and hold just
    // letters, digits and underscores.
    const char* name;
    int scaleFactor;
    int elapsedMs;
    double expectedX;
};

class CharacterStepTest : public testing::TestWithParam<TStepCase>, public TCharacterWalkFixture {};

// 350 pixels per second at scale 100; a stall moves no farther than half a second does.
TEST_P(CharacterStepTest, MovesBySpeedScaleAndTime) {
    const TStepCase& c = GetParam();
    SetOpenWaySystem();
    THCharacter& hero = AddCharacter("Hero", {100, 100});
    hero.SetInt(CharacterScaleFactor, c.scaleFactor, eWriteQuiet);
    hero.SetPoint(CharacterDestination, {900, 100}, eWriteSet);
    // The walk starts inside the destination write, before any frame has run. Without a walk the
    // checks below would mean nothing, hence the assert.
    ASSERT_EQ(hero.GetWalkState(), eWalkStateWalking);
    Frame(c.elapsedMs);
    EXPECT_NEAR(hero.GetExactX(), c.expectedX, 1e-3);
    // The exact position keeps its fraction while the whole-pixel one is cut, not rounded: 105.6
    // gives 105. Rounding instead would fail here with 106.
    EXPECT_EQ(hero.GetPosition(), (TPoint{int(std::trunc(c.expectedX)), 100}));
    EXPECT_EQ(hero.GetPoint(CharacterPosition), hero.GetPosition());
}

// The step is 350 * scale / 100 * seconds. At half scale 16 ms gives 175 * 0.016 = 2.8 pixels; a
// stall of 2000 ms counts as 500 and gives 175; one percent for 500 ms gives 1.75. At 32767
// percent a 16 ms step would be about 1835 pixels, far past the 800 to go, so the walk ends at
// 900.
INSTANTIATE_TEST_SUITE_P(
    Tables, CharacterStepTest,
    testing::Values(TStepCase{"full_scale_one_frame", 100, 16, 105.6},
                    TStepCase{"half_scale_half_step", 50, 16, 102.8},
                    TStepCase{"a_stall_counts_half_a_second", 100, 2000, 275.0},
                    // A character scaled to nothing still gets somewhere.
                    TStepCase{"zero_scale_walks_at_one_percent", 0, 500, 101.75},
                    TStepCase{"negative_scale_walks_at_one_percent", -40, 500, 101.75},
                    // Held at 32767 percent, not wrapped into a negative one: one frame
                    // reaches the destination.
                    TStepCase{"a_scale_beyond_16_bits_is_held", 40000, 16, 900.0}),
    [](const testing::TestParamInfo<TStepCase>& info) { return std::string(info.param.name); });

TEST_F(CharacterWalkingTest, ArrivesExactlyAndStands) {
    SetOpenWaySystem();
    THCharacter& hero = AddCharacter("Hero", {100, 100});
    hero.SetPoint(CharacterDestination, {150, 100}, eWriteSet);
    EXPECT_EQ(hero.GetInt(CharacterState), eWalkStateWalking);
    // Walking right is direction 360, not 0.
    EXPECT_EQ(hero.GetInt(CharacterDirection), 360);
    Frame(100);
    EXPECT_EQ(hero.GetPosition(), (TPoint{135, 100}));
    // A second full step would end at 170. The walk stops at the destination instead of
    // overshooting it.
    Frame(100);
    EXPECT_EQ(hero.GetPosition(), (TPoint{150, 100}));
    EXPECT_EQ(hero.GetWalkState(), eWalkStateStanding);
    EXPECT_EQ(hero.GetInt(CharacterState), eWalkStateStanding);
    EXPECT_EQ(hero.GetPoint(CharacterDestination), (TPoint{150, 100}));
}

TEST_F(CharacterWalkingTest, AWalkToWhereItStandsStopsAtOnce) {
    SetOpenWaySystem();
    THCharacter& hero = AddCharacter("Hero", {100, 100});
    hero.SetPoint(CharacterDestination, {100, 100}, eWriteForced);
    EXPECT_EQ(hero.GetWalkState(), eWalkStateStanding);
}

// An L-shaped walkable area: the straight way touches the inner corner, so the walk goes
// over the way point in the upper arm and turns there.
TEST_F(CharacterWalkingTest, TurnsAtTheWayPointsOfAPlannedWalk) {
    SetWaySystem({{0, 0}, {200, 0}, {200, 100}, {100, 100}, {100, 200}, {0, 200}},
                 {{{50, 50}}});
    THCharacter& hero = AddCharacter("Hero", {150, 50});
    hero.SetPoint(CharacterDestination, {50, 150}, eWriteSet);
    std::vector<int> directions;
    // The way is 100 pixels left and 100 down, about six frames of 35 pixels. The limit of 20
    // keeps a walk that never ends from hanging the test.
    for (int frame = 0; frame < 20 && hero.GetWalkState() == eWalkStateWalking; ++frame) {
        Frame(100);
        const int direction = hero.GetInt(CharacterDirection);
        // Stores a direction when it differs from the last one, so the list shows the turns and
        // not the frames: 180 is left, 270 is down the screen.
        if (directions.empty() || directions.back() != direction) directions.push_back(direction);
    }
    EXPECT_EQ(directions, (std::vector<int>{180, 270}));
    EXPECT_EQ(hero.GetPosition(), (TPoint{50, 150}));
    EXPECT_EQ(hero.GetWalkState(), eWalkStateStanding);
}

TEST_F(CharacterWalkingTest, AnUnreachableDestinationLeavesTheCharacterWhereItIs) {
    // Two rooms without a way point between them.
    SetWaySystem({{0, 0}, {100, 0}, {100, 100}, {0, 100}, {-10000, -10000},
                  {200, 0}, {300, 0}, {300, 100}, {200, 100}});
    THCharacter& hero = AddCharacter("Hero", {50, 50});
    hero.SetPoint(CharacterDestination, {250, 50}, eWriteSet);
    EXPECT_EQ(hero.GetWalkState(), eWalkStateStanding);
    // A refused walk also takes the destination back to where the character stands, so the
    // property does not keep a target that is never reached.
    EXPECT_EQ(hero.GetPoint(CharacterDestination), (TPoint{50, 50}));
}

// Both way points are 200 pixels from the hero, so his own distance cannot decide. Measured from
// the wanted destination (280, 140), the first is about 45 pixels away and the second about 241,
// and the destination is replaced by the first.
TEST_F(CharacterWalkingTest, WithoutABorderTheCharacterWalksToTheNearestWayPoint) {
    SetWaySystem({}, {{{300, 100}}, {{100, 300}}});
    THCharacter& hero = AddCharacter("Hero", {100, 100});
    hero.SetPoint(CharacterDestination, {280, 140}, eWriteSet);
    EXPECT_EQ(hero.GetPoint(CharacterDestination), (TPoint{300, 100}));
    EXPECT_GT(WalkToEnd(100, 50), 0);
    EXPECT_EQ(hero.GetPosition(), (TPoint{300, 100}));
}

TEST_F(CharacterWalkingTest, AnEmptyWaySystemKeepsTheCharacterInPlace) {
    SetWaySystem({});
    THCharacter& hero = AddCharacter("Hero", {100, 100});
    // Has to exist before the destination is written, or a message logged during that write would
    // be missed.
    TLogCapture log(eLogInfo);
    hero.SetPoint(CharacterDestination, {300, 200}, eWriteSet);
    Frame(100);
    EXPECT_EQ(hero.GetWalkState(), eWalkStateStanding);
    EXPECT_EQ(hero.GetPosition(), (TPoint{100, 100}));
    EXPECT_EQ(hero.GetPoint(CharacterDestination), (TPoint{100, 100}));
    const std::vector<std::string> lines = log.Lines();
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& line) {
        return line.find("Hero") != std::string::npos &&
               line.find("cannot walk") != std::string::npos;
    }));
}

// The character is smaller up the scene: its step shrinks with its scale.
TEST_F(CharacterWalkingTest, TheScaleAtTheFeetSetsTheStep) {
    // The two way points carry a scale: 50 percent at y = 100 and 100 percent at y = 200. The hero
    // stands at y = 100, so he gets 50 percent and a 100 ms step of 17.5 pixels instead of 35.
    SetWaySystem({{0, 0}, {1000, 0}, {1000, 1000}, {0, 1000}},
                 {{{10, 100}, 50}, {{10, 200}, 100}});
    THCharacter& hero = AddCharacter("Hero", {100, 100});
    EXPECT_EQ(hero.GetScalePercent(), 50);
    hero.SetPoint(CharacterDestination, {900, 100}, eWriteSet);
    Frame(100);
    EXPECT_NEAR(hero.GetExactX(), 117.5, 1e-3);
    // With scaling switched off the way points no longer count and the character is back at full
    // size.
    hero.SetBool(CharacterScale, false, eWriteQuiet);
    EXPECT_EQ(hero.GetScalePercent(), 100);
}

TEST_F(CharacterWalkingTest, ReachingTheDestinationObjectTurnsToItAndClearsIt) {
    SetOpenWaySystem();
    TQuorvellanObject door = AddObject("door", {200, 100}, 20, -1);
    // Differs from 360, the direction of the walk to the right, so a final 90 can only come from
    // the door.
    door.SetInt(ObjectDirection, 90, eWriteQuiet);
    Show();
    // The hero's one comment is his answer to a click on an object without actions.
    TQuorvellanObject data = AddCharacterData("Hero");
    TQuorvellanObject comments = Db().Create(eCommentSets, data, CharacterCommentSets);
    TQuorvellanObject entry = Db().Create(eCommentSetEntries, comments, CommentSetEntries);
    TQuorvellanObject text = Db().Create(eTexts, {}, -1);
    text.SetName("Locked.");
    entry.SetLink(CommentSetEntryText, text, false);
    data.SetLink(CharacterCurrentCommentSet, comments, false);
    THCharacter& hero = Place(data, {100, 100});
    // The pending click has to name the hero and its kind before he is sent off, since it is
    // carried out on arrival.
    Control().GetObjectEvent()->character = &hero;
    Game().SetInt(GameDestinationEvent, eObjectEventLeftClick, eWriteQuiet);
    // Writing the object link is enough to start the walk: the destination is taken from the
    // object, here (200, 100).
    hero.SetLink(CharacterDestinationObject, door, true);
    EXPECT_EQ(hero.GetPoint(CharacterDestination), (TPoint{200, 100}));
    EXPECT_GT(WalkToEnd(100, 20), 0);
    // The click that sent him there runs on the door once he stands at it.
    ASSERT_EQ(Control().spokenTexts.size(), 1u);
    EXPECT_EQ(Control().spokenTexts[0].text.GetName(), "Locked.");
    EXPECT_EQ(hero.GetPosition(), (TPoint{200, 100}));
    EXPECT_EQ(hero.GetInt(CharacterDirection), 90);
    EXPECT_TRUE(hero.GetLink(CharacterDestinationObject).IsEmpty());
}

TEST_F(CharacterWalkingTest, FinishingAWalkPutsTheCharacterAtItsEnd) {
    SetOpenWaySystem();
    TQuorvellanObject door = AddObject("door", {400, 300}, 20, -1);
    door.SetInt(ObjectDirection, 180, eWriteQuiet);
    THCharacter& hero = AddCharacter("Hero", {100, 100});
    hero.SetLink(CharacterDestinationObject, door, true);
    Frame(100);
    // One frame covers 35 pixels of a way of about 360, so the hero is still far off. Finishing
    // skips the rest but does what an arrival does: it takes the door's direction, clears the link
    // and stands.
    hero.FinishWalking();
    EXPECT_EQ(hero.GetPosition(), (TPoint{400, 300}));
    EXPECT_EQ(hero.GetPoint(CharacterPosition), (TPoint{400, 300}));
    EXPECT_EQ(hero.GetInt(CharacterDirection), 180);
    EXPECT_TRUE(hero.GetLink(CharacterDestinationObject).IsEmpty());
    EXPECT_EQ(hero.GetWalkState(), eWalkStateStanding);
}

TEST_F(CharacterWalkingTest, APositionWrittenFromOutsideEndsTheWalk) {
    SetOpenWaySystem();
    THCharacter& hero = AddCharacter("Hero", {100, 100});
    hero.SetPoint(CharacterDestination, {900, 100}, eWriteSet);
    Frame(100);
    hero.SetPoint(CharacterPosition, {500, 500}, eWriteSet);
    // Had the walk survived the position write, this frame would have moved the hero off (500,
    // 500).
    Frame(100);
    EXPECT_EQ(hero.GetWalkState(), eWalkStateStanding);
    EXPECT_EQ(hero.GetPosition(), (TPoint{500, 500}));
}

// A menu of 1.5 s does not count as walking time.
TEST_F(CharacterWalkingTest, TheMenuTimeIsLeftOutOfTheNextStep) {
    SetOpenWaySystem();
    THCharacter& hero = AddCharacter("Hero", {100, 100});
    hero.SetPoint(CharacterDestination, {900, 100}, eWriteSet);
    Clock().Advance(100);
    // Restarted once 100 ms of walking have passed, so the timer measures just the 1500 ms of the
    // menu.
    MenuPauseTimer().Restart();
    Clock().Advance(1500);
    // Must come before the update. Otherwise the step would see 1600 ms, count it as half a second
    // and end at 275 instead of 135.
    hero.ResumeTimers();
    hero.UpdateWalking();
    EXPECT_NEAR(hero.GetExactX(), 135.0, 1e-3);
}

}  // namespace
