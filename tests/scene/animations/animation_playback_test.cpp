/*
 * Checks which frame a running animation shows at given times, when it ends and when it gives back
 * its graphics. Options are written to the animation data or to the running instance, and the
 * fixture's trace then moves a manual clock and reports the frame after each update. Its times are
 * absolute, so a later trace in the same test carries on from the earlier one. Shown indices count
 * from 0, the first and last frame of a range from 1. The random tests check rules that hold for
 * any draw.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "graphics/fake_renderer.h"
#include "model/core/value_kind.h"
#include "model/schema/game_schema_names.h"
#include "scene/animations/animation_fixture.h"
#include "scene/animations/c_animation.h"
#include "support/log_capture.h"

namespace {

// The frame shown at each time, on the manual clock: "-" none, "x" no longer running.
TEST(AnimationPlayback, FramesFollowTheirPausesLoopsAndDirection) {
    struct TCase {
        const char* name;
        std::vector<int> framePauses;  // -1 each: the animation's pause counts
        bool individualPauses;
        int loops;
        int replay;
        bool reversed;
        std::vector<int> times;
        const char* shown;
    };
    // The times lie on both sides of a change: with three frames of 100 ms, 99 still shows the
    // first, 100 the second, 299 the third, and 300 ends the loop.
    const std::vector<int> steps = {0, 99, 100, 200, 299, 300};
    // In the last case the update at time 0 already leaves the first frame, so the trace begins
    // with 1 and the third update ends the loop.
    const std::vector<TCase> cases = {
        {"one loop, the first frame at once", {-1, -1, -1}, false, 1, eReplayNormal, false,
         steps, "0 0 1 2 2 x"},
        {"reversed and played backwards cancel", {-1, -1, -1}, false, 1, eReplayReverse, true,
         steps, "0 0 1 2 2 x"},
        {"reversed", {-1, -1, -1}, false, 1, eReplayNormal, true, steps, "2 2 1 0 0 x"},
        {"played backwards", {-1, -1, -1}, false, 1, eReplayReverse, false, steps,
         "2 2 1 0 0 x"},
        {"two loops", {-1, -1}, false, 2, eReplayNormal, false, {0, 100, 200, 300, 400},
         "0 1 0 1 x"},
        {"endless", {-1, -1}, false, 0, eReplayNormal, false, {0, 100, 200, 300, 10000},
         "0 1 0 1 0"},
        {"a negative loop count plays endlessly", {-1, -1}, false, -3, eReplayNormal, false,
         {0, 100, 200, 300}, "0 1 0 1"},
        {"each frame's own pause; a negative one holds", {50, -1, 50}, true, 1, eReplayNormal,
         false, {0, 49, 50, 5000, 100000}, "0 0 1 1 1"},
        {"own pauses of 0 move on at every update", {0, 0, 0}, true, 1, eReplayNormal,
         false, {0, 1, 2, 3}, "1 2 x x"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh fixture starts the clock at 0 for each case. The log is captured because a
        // negative loop count raises a warning.
        TLogCapture log;
        TAnimationFixture fixture;
        TQuorvellanObject animation = fixture.AddAnimation(
            c.framePauses, 100, c.loops, fixture.Object(), ObjectAnimations);
        // Written before the start, since the expected frames depend on these settings from time 0
        // on.
        animation.SetBool(AnimationUseIndividualPause, c.individualPauses, eWriteQuiet);
        animation.SetInt(AnimationReplay, c.replay, eWriteQuiet);
        ASSERT_NE(AddRunningAnimation(animation, nullptr, c.reversed, 100), nullptr);
        EXPECT_EQ(fixture.Trace(animation, c.times), c.shown);
    }
}

TEST(AnimationPlayback, NegativeLoopCountIsReported) {
    TLogCapture log;
    TAnimationFixture fixture;
    TQuorvellanObject animation = fixture.AddAnimation(2, 100, -3);
    AddRunningAnimation(animation, nullptr, false, 100);
    // The whole log is compared, so the warning must come once and alone.
    EXPECT_EQ(log.Lines(), std::vector<std::string>{
                               "Warning: Animation \"Animation 1\" (data id: " +
                               std::to_string(animation.GetId().objectId) +
                               ") has an invalid number of loops (-3)."});
}

// The range set while the animation runs restricts the loops that follow; values outside
// the frames are pulled back onto them.
TEST(AnimationPlayback, FrameRangeChangedWhileRunning) {
    TAnimationFixture fixture;
    TQuorvellanObject data = fixture.AddAnimation(4, 100, 0);
    TGAnimation* animation = AddRunningAnimation(data, nullptr, false, 100);
    ASSERT_NE(animation, nullptr);
    animation->SetInt(AnimationFirstFrame, 2, eWriteSet);
    animation->SetInt(AnimationLastFrame, 3, eWriteSet);
    // The loop under way began on index 0 before the range was set and still shows it. From then
    // on frames 2 to 3 are indices 1 and 2, and the loop turns back after index 2.
    EXPECT_EQ(fixture.Trace(data, {0, 100, 200, 300, 400, 500}), "0 1 2 1 2 1");

    animation->SetInt(AnimationFirstFrame, 0, eWriteSet);
    animation->SetInt(AnimationLastFrame, 9, eWriteSet);
    // Read back before any update: 0 has become 1 and 9 has become 4, the number of frames.
    EXPECT_EQ(animation->GetInt(AnimationFirstFrame), 1);
    EXPECT_EQ(animation->GetInt(AnimationLastFrame), 4);
    EXPECT_EQ(fixture.Trace(data, {600, 700, 800, 900}), "2 3 0 1");

    // Played backwards, the range's last frame comes first.
    animation->SetInt(AnimationFirstFrame, 2, eWriteSet);
    animation->SetInt(AnimationLastFrame, 3, eWriteSet);
    animation->SetBool(PlayOppositeDirection, true, eWriteQuiet);
    // The trace before stopped on index 1, the lower end of the range, so going backwards the next
    // loop starts at once on index 2.
    EXPECT_EQ(fixture.Trace(data, {1000, 1100, 1200, 1300}), "2 1 2 1");
}

// Random order over frames 1 to 4: a loop begins on one of frames 1 to 3, shows four frames,
// and no frame follows itself within it.
TEST(AnimationPlayback, RandomOrderLoops) {
    TAnimationFixture fixture;
    TQuorvellanObject data = fixture.AddAnimation(4, 100, 0);
    data.SetInt(AnimationReplay, eReplayRandom, eWriteQuiet);
    TGAnimation* animation = AddRunningAnimation(data, nullptr, false, 100);
    ASSERT_NE(animation, nullptr);
    int previous = -1;
    std::vector<int> counts;
    // The frame is read before the clock moves, so step 0 sees the one chosen at the start. 200
    // steps of one frame each make 50 loops.
    for (int step = 0; step < 200; ++step) {
        const int index = animation->GetFrameIndex();
        const int count = animation->GetInt(FrameCount);
        counts.push_back(count);
        ASSERT_GE(index, 0);
        ASSERT_LE(index, 3);
        // A new loop may begin on the frame that ended the one before, so repeats are checked only
        // from the second frame on.
        if (count == 0) {
            EXPECT_LE(index, 2) << "step " << step;
        } else {
            EXPECT_NE(index, previous) << "step " << step;
        }
        previous = index;
        fixture.Clock().Advance(100);
        UpdateRunningAnimations();
    }
    for (size_t i = 0; i < counts.size(); ++i) EXPECT_EQ(counts[i], int(i % 4)) << i;
}

// A random pause of 5 to 20 seconds, without a picture, comes before each pass.
TEST(AnimationPlayback, RandomPauseBeforeEachLoop) {
    TAnimationFixture fixture;
    TQuorvellanObject data = fixture.AddAnimation(2, 100, 0);
    data.SetBool(AnimationLoopRandom, true, eWriteQuiet);
    TGAnimation* animation = AddRunningAnimation(data, nullptr, false, 100);
    ASSERT_NE(animation, nullptr);
    int start = 0;
    for (int pass = 0; pass < 3; ++pass) {
        // Read anew in each pass, because the update that ends a pass also begins the next wait.
        const int wait = animation->GetInt(AnimationWaitingTime);
        ASSERT_GE(wait, 5000);
        ASSERT_LE(wait, 19999);
        // With a wait of 5000 the first pass shows nothing at 1 and 4999, index 0 at 5000, index 1
        // at 5100 and nothing again at 5200, where the second pass starts.
        EXPECT_EQ(fixture.Trace(data, {start + 1, start + wait - 1, start + wait,
                                       start + wait + 100, start + wait + 200}),
                  "- - 0 1 -");
        start += wait + 200;
    }
}

// The last loop gives back the graphics of each frame it leaves; earlier loops keep them.
TEST(AnimationPlayback, LastLoopReleasesTheFramesItLeaves) {
    TInstalledRenderer renderer;
    {
        TAnimationFixture fixture;
        TQuorvellanObject data = fixture.AddPictureAnimation({{4, 4}, {4, 4}}, 100, 2);
        TGAnimation* animation = AddRunningAnimation(data, nullptr, false, 100);
        ASSERT_NE(animation, nullptr);
        const auto& frames = animation->GetFrames();
        // One digit for each frame, the first frame on the left: 1 while it holds graphics.
        auto loaded = [&] {
            return std::string(frames[0]->GetGraphics() ? "1" : "0") +
                   (frames[1]->GetGraphics() ? "1" : "0");
        };
        EXPECT_EQ(loaded(), "11");
        fixture.Trace(data, {100, 200});
        EXPECT_EQ(loaded(), "11");
        // At 200 the second and last loop began, and at 300 it leaves the first frame, which alone
        // is released. The trace stops short of 400, where the animation would end and the
        // reference to its frames with it.
        fixture.Trace(data, {300});
        EXPECT_EQ(loaded(), "01");
    }
}

}  // namespace
