/*
 * Drives a TInputTranslator with hand-made mouse, key and focus events and checks the calls it
 * makes on its target. The target notes calls as text, and time moves only when a test says so,
 * which makes delays exact to the millisecond. Mouse events are held back until Frame runs and
 * come out there as codes, while key and focus events reach the target at once. Tests therefore
 * need a Frame before they look for mouse calls, but not for keys.
 */
#include "app/shell/input_translator.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "base/clock.h"

namespace {

// Records every call the loop makes, one text per call.
class TRecordingTarget : public TMainLoopTarget {
public:
    // Codes as the tests show them: 1 hover, 2 double click, 3 left press, 4 left release, 5
    // release after a hold, 6 hold, 8 right press, 9 right release. Hovers come with every frame,
    // so they are left out unless a test asks for them.
    void DispatchMouseEvent(int code, int x, int y) override {
        if (code == eMouseMove && !recordMoves) return;
        calls.push_back("mouse " + std::to_string(code) + " " + std::to_string(x) + "," +
                        std::to_string(y));
    }
    void OnKey(int character, int symbol, int modifiers) override {
        calls.push_back("key " + std::to_string(character) + " " + std::to_string(symbol) + " " +
                        std::to_string(modifiers));
        if (whileKeyRuns) whileKeyRuns();
    }
    void Update() override {}
    void DrawFrame() override {}
    bool IsQuitRequested() override { return false; }
    // Asking also clears the flag, so one request covers one frame.
    bool TakeDropNextClick() override {
        bool taken = dropNextClick;
        dropNextClick = false;
        return taken;
    }
    void SetMuted(bool muted) override { calls.push_back(muted ? "mute" : "unmute"); }

    // Empties the list, so a later check in the same test sees only the calls made since.
    std::vector<std::string> Take() {
        std::vector<std::string> taken;
        taken.swap(calls);
        return taken;
    }

    std::vector<std::string> calls;
    bool recordMoves = false;
    bool dropNextClick = false;
    std::function<void()> whileKeyRuns;
};

class InputTranslatorTest : public ::testing::Test {
protected:
    InputTranslatorTest() : input(target, 0) {
        input.SetViewport({0, 0, 640, 480}, 640, 480);
        input.SetLongPressTime(1000);
        clock.Advance(now);
        TClock::Install(&clock);
    }
    // The clock dies with the fixture, so the global pointer to it must be taken back first.
    ~InputTranslatorTest() override { TClock::Install(nullptr); }

    // Time starts well past the start-up, so a first click is not a double click.
    void Frame() { input.RunFrameInput(now); }
    // Moves now and the installed clock by the same amount. Some calls are handed the time, but
    // OnKeyDown is not and can only learn it from the clock, so the two must agree.
    void Wait(int64_t ms) {
        now += ms;
        clock.Advance(ms);
    }
    void LeftClick() {
        input.OnButtonDown(1, now);
        input.OnButtonUp(1, now);
        Frame();
    }
    using Calls = std::vector<std::string>;

    TManualClock clock;
    // Must stay declared before input, which is constructed with it.
    TRecordingTarget target;
    TInputTranslator input;
    int64_t now = 10000;
};

}  // namespace

TEST_F(InputTranslatorTest, PressAndReleaseInOneDrainGiveOnlyTheRelease) {
    LeftClick();
    EXPECT_EQ(target.Take(), (Calls{"mouse 4 0,0"}));
}

// Each click is measured from the one before, not in pairs, so the third is a double click again.
// A gap of 300 ms is quick enough and one of 500 ms is not.
TEST_F(InputTranslatorTest, QuickSecondClicksAreDoubleClicks) {
    LeftClick();
    Wait(300);
    LeftClick();
    Wait(300);
    LeftClick();
    Wait(500);
    LeftClick();
    EXPECT_EQ(target.Take(), (Calls{"mouse 4 0,0", "mouse 2 0,0", "mouse 2 0,0", "mouse 4 0,0"}));
}

// A quick second click far from the first is a click of its own: choosing a command and
// then an object at once must not lose the command.
TEST_F(InputTranslatorTest, QuickClicksFarApartAreTwoClicks) {
    const struct {
        TPoint at;
        // A double click may lie up to 32 pixels off in both directions at once, measured from the
        // last click. From {100, 10} to {132, 42} is 32 each way and gives 2; {132, 75} is then 33
        // lower and gives 4.
        int code;
    } clicks[] = {{{10, 10}, 4}, {{100, 10}, 4}, {{132, 42}, 2}, {{132, 75}, 4}, {{100, 43}, 2}};
    for (const auto& click : clicks) {
        input.OnMouseMotion(click.at.x, click.at.y);
        LeftClick();
        Wait(100);
        EXPECT_EQ(target.Take(), (Calls{"mouse " + std::to_string(click.code) + " " +
                                        std::to_string(click.at.x) + "," +
                                        std::to_string(click.at.y)}));
    }
}

// A frame that comes late finds the mouse moved on: the click and the hover before it still
// happen where the button went up, and the next frame hovers where the mouse is.
TEST_F(InputTranslatorTest, AClickIsDispatchedWhereItsButtonWentUp) {
    target.recordMoves = true;
    input.OnMouseMotion(10, 20);
    input.OnButtonDown(1, now);
    input.OnMouseMotion(30, 40);
    input.OnButtonUp(1, now);
    input.OnMouseMotion(300, 200);
    // The first frame has all five events before it, yet reports neither {10, 20}, where the
    // button went down, nor {300, 200}, where the mouse is now.
    Frame();
    Frame();
    EXPECT_EQ(target.Take(), (Calls{"mouse 1 30,40", "mouse 4 30,40", "mouse 1 300,200"}));
}

// Nothing happens at 999 ms, the hold comes at 1000 ms, and the extra frame shows that it comes
// once. The release is then 5 and not 4.
TEST_F(InputTranslatorTest, LongPressReportsHoldThenHoldRelease) {
    input.OnButtonDown(1, now);
    Frame();
    Wait(999);
    Frame();
    Wait(1);
    Frame();
    Frame();
    input.OnButtonUp(1, now);
    Frame();
    EXPECT_EQ(target.Take(), (Calls{"mouse 3 0,0", "mouse 6 0,0", "mouse 5 0,0"}));
}

// The length of the press is taken from the times handed in with the button events, so no frame
// needs to see it. Neither the press nor the hold is reported afterwards.
TEST_F(InputTranslatorTest, ReleaseAfterTheHoldTimeBeforeAnyFrameSkipsTheHold) {
    input.OnButtonDown(1, now);
    Wait(1500);
    input.OnButtonUp(1, now);
    Frame();
    EXPECT_EQ(target.Take(), (Calls{"mouse 5 0,0"}));
    // A hold release does not start a double click.
    Wait(100);
    LeftClick();
    EXPECT_EQ(target.Take(), (Calls{"mouse 4 0,0"}));
}

TEST_F(InputTranslatorTest, NoLongPressTimeMakesEveryPressLong) {
    input.SetLongPressTime(0);
    input.OnButtonDown(1, now);
    Frame();
    // The hold is looked at before the press is sent, so within one frame 6 comes ahead of 3.
    EXPECT_EQ(target.Take(), (Calls{"mouse 6 0,0", "mouse 3 0,0"}));
}

// The second press follows the first release at once and each is held for two seconds, which would
// give 2 and 6 with the left button. The middle button gives nothing.
TEST_F(InputTranslatorTest, RightButtonHasNoDoubleClickOrHold) {
    for (int i = 0; i < 2; ++i) {
        input.OnButtonDown(3, now);
        Frame();
        Wait(2000);
        Frame();
        input.OnButtonUp(3, now);
        Frame();
    }
    input.OnButtonDown(2, now);  // middle button
    Frame();
    EXPECT_EQ(target.Take(), (Calls{"mouse 8 0,0", "mouse 9 0,0", "mouse 8 0,0", "mouse 9 0,0"}));
}

TEST_F(InputTranslatorTest, DropNextClickDiscardsOneFramesClickAndIsCleared) {
    target.dropNextClick = true;
    LeftClick();
    EXPECT_TRUE(target.Take().empty());
    // With no click to discard, the frame still has to clear the request, or it would swallow a
    // later click.
    target.dropNextClick = true;
    Frame();
    EXPECT_FALSE(target.dropNextClick);
    // Long enough that the next click cannot count as a double click.
    Wait(1000);
    LeftClick();
    EXPECT_EQ(target.Take(), (Calls{"mouse 4 0,0"}));
}

TEST_F(InputTranslatorTest, HoverIsReportedEveryFrameAtTheLastPosition) {
    target.recordMoves = true;
    input.OnMouseMotion(10, 20);
    Frame();
    Frame();
    EXPECT_EQ(target.Take(), (Calls{"mouse 1 10,20", "mouse 1 10,20"}));
}

// A pointer that has not yet come over the window is nowhere: no hover at the corner.
TEST_F(InputTranslatorTest, NoHoverBeforeThePointerIsSeen) {
    target.recordMoves = true;
    Frame();
    EXPECT_EQ(target.Take(), Calls{});
    // A button event also shows that the pointer is there, so hovering starts with this click even
    // without any motion.
    LeftClick();
    Frame();
    EXPECT_EQ(target.Take(), (Calls{"mouse 1 0,0", "mouse 4 0,0", "mouse 1 0,0"}));
}

// A point outside the viewport is moved to its nearest pixel, and the result tells where to put
// the pointer; a point inside gives no result. For {2000, 900} the edge is {1279, 779}, and
// scaling gives 1279 * 640 / 1280 = 639 and (779 - 60) * 360 / 720 = 359, rounded down. An empty
// viewport maps everything to {0, 0} and must not divide by its size.
TEST_F(InputTranslatorTest, MotionIsClampedToTheLetterboxAndScaled) {
    struct Case {
        TRect viewport;
        int gameWidth, gameHeight;
        int windowX, windowY;
        TPoint game;
        bool warp;
        TPoint warpTo;
    } cases[] = {
        {{0, 60, 1280, 720}, 640, 360, 640, 420, {320, 180}, false, {}},
        {{0, 60, 1280, 720}, 640, 360, 5, 10, {2, 0}, true, {5, 60}},
        {{0, 60, 1280, 720}, 640, 360, 2000, 900, {639, 359}, true, {1279, 779}},
        {{160, 0, 960, 720}, 320, 240, 100, 100, {0, 33}, true, {160, 100}},
        {{0, 0, 0, 0}, 640, 480, 50, 50, {0, 0}, true, {0, 0}},
    };
    for (const Case& c : cases) {
        input.SetViewport(c.viewport, c.gameWidth, c.gameHeight);
        auto warp = input.OnMouseMotion(c.windowX, c.windowY);
        EXPECT_EQ(input.MousePosition(), c.game) << c.windowX << "," << c.windowY;
        ASSERT_EQ(warp.has_value(), c.warp) << c.windowX << "," << c.windowY;
        if (warp) {
            EXPECT_EQ(*warp, c.warpTo);
        }
    }
}

// A release adds 10000 to the symbol and has no character. Keypad plus and minus are the
// exceptions and also send their sign plus 10000, as in 43 and 10043. Symbol 0 stays 0.
TEST_F(InputTranslatorTest, KeysAndReleases) {
    input.OnKeyDown('a', 'a', 0);
    input.OnKeyUp(0, 'a', 0);
    input.OnKeyDown(0, 282, 0);
    input.OnKeyUp(0, 282, 0);
    input.OnKeyDown('+', 270, 0);
    input.OnKeyUp(0, 270, 0);
    input.OnKeyUp(0, 269, 0);
    input.OnKeyUp(0, 0, 0);
    EXPECT_EQ(target.Take(), (Calls{"key 97 97 0", "key 0 10097 0", "key 0 282 0", "key 0 10282 0",
                                    "key 43 270 0", "key 10043 10270 0", "key 10045 10269 0",
                                    "key 0 0 0"}));
}

// The first repeat is due 500 ms after the press and the next 50 ms later; each is tried one
// millisecond early as well. After the release nothing repeats, however long the wait.
TEST_F(InputTranslatorTest, HeldKeyRepeatsAfterDelayAtInterval) {
    input.OnKeyDown('x', 'x', 0);
    Wait(499);
    input.RepeatHeldKey(now);
    Wait(1);
    input.RepeatHeldKey(now);
    Wait(49);
    input.RepeatHeldKey(now);
    Wait(1);
    input.RepeatHeldKey(now);
    input.OnKeyUp(0, 'x', 0);
    Wait(1000);
    input.RepeatHeldKey(now);
    EXPECT_EQ(target.Take(), (Calls{"key 120 120 0", "key 120 120 0", "key 120 120 0",
                                    "key 0 10120 0"}));
}

// A key whose handler takes longer than the repeat delay (a scene change with a fade) is
// not repeated as the handler returns: the delay runs from when the game took the key.
TEST_F(InputTranslatorTest, SlowKeyHandlerDoesNotUseUpTheRepeatDelay) {
    target.whileKeyRuns = [this] {
        target.whileKeyRuns = nullptr;
        Wait(700);
    };
    input.OnKeyDown('\r', '\r', 0);
    // The handler began at 10000 and returned at 10700. The repeat is thus due at 11200, not at
    // 10500, which has already passed.
    EXPECT_FALSE(input.IsRepeatDue(now));
    input.RepeatHeldKey(now);
    Wait(499);
    input.RepeatHeldKey(now);
    EXPECT_EQ(target.Take(), (Calls{"key 13 13 0"}));
    Wait(1);
    // Asking does not use the repeat up; the call after it still sends the key.
    EXPECT_TRUE(input.IsRepeatDue(now));
    input.RepeatHeldKey(now);
    EXPECT_EQ(target.Take(), (Calls{"key 13 13 0"}));
}

TEST_F(InputTranslatorTest, FocusMutesAndSlowsTheLoop) {
    // A frame with focus is filled up to 5 ms, so 2 ms of work leaves 3. Work beyond that leaves
    // no sleep, and a negative time is capped at 5 instead of giving 8.
    EXPECT_EQ(input.SleepAfterFrame(2), 3);
    EXPECT_EQ(input.SleepAfterFrame(7), 0);
    EXPECT_EQ(input.SleepAfterFrame(-3), 5);
    input.OnInputFocus(false);
    EXPECT_EQ(input.SleepAfterFrame(0), 50);
    input.OnInputFocus(true);
    EXPECT_EQ(target.Take(), (Calls{"mute", "unmute"}));
    EXPECT_EQ(input.SleepAfterFrame(0), 5);
}
