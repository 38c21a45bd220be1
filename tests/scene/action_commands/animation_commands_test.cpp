/*
 * Drives the animation commands with short actions and checks both the running animation and how
 * far the action got. Most tests end their action with a part that sets a marker value, so a
 * marker still at 0 shows that an earlier part holds the action. Time passes only through Frame,
 * which moves the clock, then the animations, then the actions. Animations with a running instance
 * are looked up in a list outside the fixture, which is emptied before and after each test.
 */
#include <cstdint>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

#include "model/core/sprite.h"
#include "scene/action_commands/action_command_fixture.h"
#include "scene/actions/action_command_ids.h"
#include "scene/actions/cutscene_skip_state.h"
#include "scene/animations/g_animation.h"
#include "scene/animations/running_animations.h"

namespace {

// Animations of a scene object, two frames of 100 ms each, played once.
class AnimationCommandsTest : public testing::Test {
protected:
    // The members are built in the order of their declaration: AddAnimation needs lamp, and lamp
    // needs game. Running animations left over from elsewhere are dropped before the test starts.
    AnimationCommandsTest()
        : lamp(game.Make(eObjects, SceneObjects, "Lamp", game.SceneData())),
          flicker(AddAnimation("Flicker")),
          marker(game.Value("Marker", 0)) {
        DeleteRunningAnimations();
    }
    ~AnimationCommandsTest() override { DeleteRunningAnimations(); }

    // Two sprites at 100 ms each, played once, make 200 ms in all. The times the tests pass to
    // Frame are chosen around that length.
    TQuorvellanObject AddAnimation(const char* name) {
        TQuorvellanObject animation = game.Make(eAnimations, ObjectAnimations, name, lamp);
        animation.SetSprites(AnimationSprites, {TSprite(), TSprite()}, eWriteQuiet);
        animation.SetInt(AnimationPause, 100, eWriteQuiet);
        animation.SetInt(AnimationNumberOfLoops, 1, eWriteQuiet);
        return animation;
    }
    // Sets the marker to 1 once the action gets this far, so it goes behind the part under test.
    TPartFields Mark() const { return {.command = eCmdSetValue, .l = marker, .i = 0, .i2 = 1}; }
    bool Marked() const { return marker.GetInt(ValueInt) == 1; }
    // The animations run on for the time, then the actions have their pass.
    void Frame(int milliseconds) {
        // The animations are updated before the actions, so a part waiting for an animation
        // notices its end in the same frame.
        game.Clock().Advance(milliseconds);
        UpdateRunningAnimations();
        game.Pass();
    }
    // The running state is an object apart from the animation's own data; the result is empty when
    // no instance exists.
    TQuorvellanObject Active(const TQuorvellanObject& animation) {
        TGAnimation* running = FindRunningAnimation(animation);
        return running ? TQuorvellanObject(*running) : TQuorvellanObject();
    }

    // Stays the first member: the objects below are created from it and have to be destroyed
    // before it.
    TActionCommandFixture game;
    TQuorvellanObject lamp;
    TQuorvellanObject flicker;
    TQuorvellanObject marker;
};

TEST_F(AnimationCommandsTest, StartingWithoutWaitGoesOnAtOnceAndStopEndsTheAnimation) {
    // With i3 at 0 the part is done as soon as the animation has started, so the marker is set in
    // the same pass.
    game.RunParts({{.command = eCmdStartStopAnimation, .l = flicker, .i = 0, .i3 = 0}, Mark()});
    EXPECT_TRUE(IsAnimationActive(flicker));
    EXPECT_TRUE(Marked());
    // An i of 1 makes the same command a stop, which removes the instance within the pass, without
    // any time going by.
    game.RunParts({{.command = eCmdStartStopAnimation, .l = flicker, .i = 1}});
    EXPECT_EQ(FindRunningAnimation(flicker), nullptr);
}

TEST_F(AnimationCommandsTest, StartingWithWaitHoldsThePartUntilTheAnimationEnds) {
    TGAction* action = game.RunParts(
        {{.command = eCmdStartStopAnimation, .l = flicker, .i = 0, .i2 = 1, .i3 = 1}, Mark()});
    ASSERT_TRUE(IsAnimationActive(flicker));
    // The flag on the action records that the current part has begun and is still waiting; it is
    // cleared once the part is done.
    EXPECT_TRUE(action->GetBool(ActionActionPartStarted));
    // 150 of the 200 ms have gone, so the second frame is still showing and the action stays where
    // it is.
    Frame(150);
    EXPECT_FALSE(Marked());
    // At 450 ms the single loop is over. The waiting part ends and the marker is set in that same
    // pass.
    Frame(300);
    EXPECT_FALSE(IsAnimationActive(flicker));
    EXPECT_TRUE(Marked());
    EXPECT_FALSE(action->GetBool(ActionActionPartStarted));
}

TEST_F(AnimationCommandsTest, WaitingOnAnAnimationThatRunsAlreadyStartsNothingNew) {
    game.RunParts({{.command = eCmdStartStopAnimation, .l = flicker}});
    // Moves the animation on to its second frame; from the first one a restart could not be told
    // apart.
    Frame(150);
    TGAnimation* running = FindRunningAnimation(flicker);
    const int frame = running->GetFrameIndex();
    game.RunParts({{.command = eCmdStartStopAnimation, .l = flicker, .i3 = 1}, Mark()});
    EXPECT_EQ(FindRunningAnimation(flicker), running);
    EXPECT_EQ(running->GetFrameIndex(), frame) << "not restarted";
    EXPECT_FALSE(Marked());
    Frame(300);
    EXPECT_TRUE(Marked());
}

TEST_F(AnimationCommandsTest, WaitForAnimationWaitsWhilePlayingAndNotInSkipMode) {
    game.RunParts({{.command = eCmdStartStopAnimation, .l = flicker}});
    TGAction* action =
        game.RunParts({{.command = eCmdWaitForAnimation, .l = flicker}, Mark()});
    EXPECT_FALSE(Marked());
    TCutsceneSkipState skip;
    // Runs the action directly with a skip state instead of through a pass. The wait is given up
    // although the animation goes on playing.
    action->Execute(&skip);
    EXPECT_TRUE(Marked());
    EXPECT_TRUE(IsAnimationActive(flicker));
}

TEST_F(AnimationCommandsTest, SkipModePassesOverStartsAndPreloads) {
    // The clock never moves here, so the wait holds the action in the ordinary pass and the parts
    // behind it are first reached in skip mode.
    TGAction* action = game.RunParts({{.command = eCmdWait, .i = 1000},
                                      {.command = eCmdStartStopAnimation, .l = flicker},
                                      {.command = eCmdPreloadUnloadAnimation, .l = flicker},
                                      Mark()});
    TCutsceneSkipState skip;
    action->Execute(&skip);
    EXPECT_TRUE(Marked());
    EXPECT_EQ(FindRunningAnimation(flicker), nullptr);
}

TEST_F(AnimationCommandsTest, PreloadKeepsAnInactiveInstanceThatUnloadFrees) {
    game.RunParts({{.command = eCmdPreloadUnloadAnimation, .l = flicker, .i = 0}});
    // A preloaded instance is found by the same lookup as a playing one; only IsAnimationActive
    // tells them apart.
    TGAnimation* preloaded = FindRunningAnimation(flicker);
    ASSERT_NE(preloaded, nullptr);
    EXPECT_TRUE(preloaded->IsPreloaded());
    EXPECT_FALSE(IsAnimationActive(flicker));
    game.RunParts({{.command = eCmdPreloadUnloadAnimation, .l = flicker, .i = 1}});
    EXPECT_EQ(FindRunningAnimation(flicker), nullptr);
}

TEST_F(AnimationCommandsTest, TheFrameRangeIsSetOnTheRunningStateOnly) {
    // Nothing is running yet, so these two parts have no running state to change. The range
    // checked at the end comes from the second run.
    game.RunParts({{.command = eCmdSetAnimationFirstFrame, .l = flicker, .i = 1},
                   {.command = eCmdSetAnimationLastFrame, .l = flicker, .i = 1}});
    // With the two sprites of the set-up there would be no frame 2 to use as the last one.
    flicker.SetSprites(AnimationSprites, std::vector<TSprite>(4), eWriteQuiet);
    game.RunParts({{.command = eCmdStartStopAnimation, .l = flicker},
                   {.command = eCmdSetAnimationFirstFrame, .l = flicker, .i = 1},
                   {.command = eCmdSetAnimationLastFrame, .l = flicker, .i = 2}});
    const TQuorvellanObject active = Active(flicker);
    EXPECT_EQ(active.GetInt(AnimationFirstFrame), 1);
    EXPECT_EQ(active.GetInt(AnimationLastFrame), 2);
}

TEST_F(AnimationCommandsTest, MoveAnimationSetsAddsOrSubtractsTheOffsetAndSaturates) {
    constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
    game.RunParts({{.command = eCmdStartStopAnimation, .l = flicker}});
    // Fetched once and read after each move, as it keeps showing the current state of the running
    // animation.
    TQuorvellanObject active = Active(flicker);
    struct TCase {
        int32_t mode;
        TPoint offset;
        TPoint after;
    };
    // The rows build on each other. From {10, 20}, adding {5, -30} gives {15, -10}, and
    // subtracting {15, 5} gives {0, -15}. Mode 3 is none of the three and changes nothing. In the
    // last row kMax - 1 plus 10 stops at kMax instead of overflowing.
    for (const TCase& c : std::vector<TCase>{{0, {10, 20}, {10, 20}},
                                             {1, {5, -30}, {15, -10}},
                                             {2, {15, 5}, {0, -15}},
                                             {3, {99, 99}, {0, -15}},
                                             {0, {kMax - 1, 0}, {kMax - 1, 0}},
                                             {1, {10, 0}, {kMax, 0}}}) {
        game.RunParts({{.command = eCmdMoveAnimation, .l = flicker, .i = c.offset.x,
                        .i2 = c.offset.y, .i3 = c.mode}});
        EXPECT_EQ(active.GetPoint(AnimationCurrentPosition), c.after) << c.mode;
    }
}

TEST_F(AnimationCommandsTest, AFrameActionWithoutAnimationMovesItsOwnAnimation) {
    // The action lies below a frame that lies below flicker, so a part without a link can find its
    // animation through the action's parents.
    TQuorvellanObject frame = game.Db().Create(eAnimationFrames, flicker, AnimationPropertyFrames);
    TQuorvellanObject onFrame = game.Db().Create(eActions, frame, AnimationFrameAction);
    game.AddPart(onFrame, {.command = eCmdMoveAnimation, .i = 7, .i2 = 8, .i3 = 0});
    // This action belongs to the game and has no animation above it, so its part without a link
    // moves nothing.
    TQuorvellanObject plain = game.Action({{.command = eCmdMoveAnimation, .i = 1, .i2 = 1}});
    game.RunParts({{.command = eCmdStartStopAnimation, .l = flicker}});
    game.Run(plain);
    EXPECT_EQ(Active(flicker).GetPoint(AnimationCurrentPosition), (TPoint{0, 0}));
    game.Run(onFrame);
    EXPECT_EQ(Active(flicker).GetPoint(AnimationCurrentPosition), (TPoint{7, 8}));
}

}  // namespace
