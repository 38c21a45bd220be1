/*
 * Checks how TPaintControl turns a requested scroll into a stored one and maps screen points
 * through it. The limits, the view size and the position are shared state: SetScrollX and
 * SetScrollY clamp against the limits and view in force at the call, while SetScrollPosition and
 * SetScrollPositionExact store what they are given. The position is kept as doubles, and
 * GetScrollPosition derives whole pixels from it. Apart from that, the class keeps one current
 * control for the whole process.
 */
#include "graphics/paint/paint_control.h"

#include <gtest/gtest.h>

#include <memory>

#include "graphics/render_printers.h"

// The scroll runs from the limits' left edge to left + width - view. For limits at 100 that are
// 800 wide and a view of 200 the end is 100 + 800 - 200 = 700, so 750 becomes 700 and 50 becomes
// 100. Whole pixels cut the fraction: 100.7 gives 100, not 101.
TEST(PaintControlTest, ScrollStaysInsideTheLimits) {
    struct Case {
        TRect limits;
        int view;
        double requested;
        double exact;
        int truncated;
    } cases[] = {
        {{0, 0, 1280, 480}, 640, 700.0, 640.0, 640},
        {{0, 0, 1280, 480}, 640, -5.0, 0.0, 0},
        {{0, 0, 1280, 480}, 640, 100.7, 100.7, 100},
        {{0, 0, 1280, 480}, 640, 640.0, 640.0, 640},
        // A view wider than the limits goes to their left edge.
        {{0, 0, 1280, 480}, 2000, 300.0, 0.0, 0},
        {{100, 0, 800, 480}, 1000, 300.0, 100.0, 100},
        {{100, 0, 800, 480}, 200, 50.0, 100.0, 100},
        {{100, 0, 800, 480}, 200, 750.0, 700.0, 700},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.requested);
        TPaintControl control;
        control.SetScrollArea(c.limits, 1280, 480);
        control.SetViewSize(c.view, c.view);
        // Limits and view have to be set by now, as the request is clamped at once.
        control.SetScrollX(c.requested);
        control.SetScrollY(c.requested);
        EXPECT_DOUBLE_EQ(control.GetScrollPositionExact().x, c.exact);
        EXPECT_EQ(control.GetScrollPosition().x, c.truncated);
    }
}

// SetAreaSize alone makes the whole area the limits, so y ends at 960 - 480 = 480, and 600 stops
// there.
TEST(PaintControlTest, ScrollYUsesTheLimitsHeightAndTheViewHeight) {
    TPaintControl control;
    control.SetAreaSize(640, 960);
    control.SetViewSize(640, 480);
    control.SetScrollY(600.0);
    EXPECT_EQ(control.GetScrollPosition(), (TPoint{0, 480}));
    control.SetScrollY(10.5);
    EXPECT_EQ(control.GetScrollPositionExact(), (TRenderPointF{0.0, 10.5}));
}

// Start and size fall back separately: a start of -10 becomes 0 and keeps its width of 800, while
// a width of 1300 from 100 becomes 1280 and keeps its start. In the last case 1000 + INT32_MAX
// does not fit an int, so the end must not be summed in one.
TEST(PaintControlTest, ScrollAreaFallsBackToTheWholeArea) {
    struct Case {
        TRect requested;
        TRect limits;
    } cases[] = {
        {{100, 50, 800, 300}, {100, 50, 800, 300}},
        {{-10, 0, 800, 480}, {0, 0, 800, 480}},
        {{1300, 0, 100, 480}, {0, 0, 1280, 480}},
        {{100, 0, 1300, 480}, {100, 0, 1280, 480}},
        // The right edge may lie one pixel past the area.
        {{0, 0, 1281, 481}, {0, 0, 1281, 481}},
        {{0, 0, 1282, 482}, {0, 0, 1280, 480}},
        // A game's limits may hold any ints: ends past the int range fall back too.
        {{1000, INT32_MIN, INT32_MAX, INT32_MAX}, {1000, 0, 1280, 480}},
    };
    for (const Case& c : cases) {
        TPaintControl control;
        control.SetScrollArea(c.requested, 1280, 480);
        EXPECT_EQ(control.GetScrollLimits(), c.limits);
        EXPECT_EQ(control.GetAreaSize(), (TRenderSize{1280, 480}));
    }
}

// The first limits allow 1280 - 640 = 640, so 600 is kept. The new ones allow 1000 - 640 = 360,
// and SetScrollArea itself has to move the stored position there.
TEST(PaintControlTest, NewScrollAreaClampsTheScrollAgain) {
    TPaintControl control;
    control.ResetArea(1280, 480);
    control.SetViewSize(640, 480);
    control.SetScrollX(600.0);
    control.SetScrollArea({0, 0, 1000, 480}, 1280, 480);
    EXPECT_EQ(control.GetScrollPosition().x, 360);
}

// A point in the area is screen - origin + scroll: 100 - 10 + 30 = 120 and 100 - 20 + 5 = 85.
TEST(PaintControlTest, ScreenPointsMapIntoTheArea) {
    TPaintControl control;
    control.ResetArea(1280, 480);
    control.SetOrigin(10, 20);
    control.SetScrollPosition({30, 5});
    EXPECT_EQ(control.ScreenToArea({100, 100}), (TPoint{120, 85}));
    // Set without clamping.
    control.SetScrollPosition({-50, 5000});
    EXPECT_EQ(control.GetScrollPositionExact(), (TRenderPointF{-50.0, 5000.0}));

    // A reset drops origin and scroll and widens view and limits to the new area, so a view size
    // set earlier is lost.
    control.ResetArea(320, 200);
    EXPECT_EQ(control.GetOrigin(), (TPoint{0, 0}));
    EXPECT_EQ(control.GetScrollPosition(), (TPoint{0, 0}));
    EXPECT_EQ(control.GetViewSize(), (TRenderSize{320, 200}));
    EXPECT_EQ(control.GetScrollLimits(), (TRect{0, 0, 320, 200}));
}

// Whole pixels of positions beyond the int range stop at its ends, and screen points of
// such a scroll map to the ends too.
TEST(PaintControlTest, PositionsBeyondTheIntRangeStopAtItsEnds) {
    TPaintControl control;
    control.ResetArea(1280, 480);
    control.SetScrollPositionExact({1e12, -1e12});
    EXPECT_EQ(control.GetScrollPosition(), (TPoint{INT32_MAX, INT32_MIN}));
    // The origin pushes both sums further out: 100 + 10 is added to INT32_MAX and -100 - 10 to
    // INT32_MIN, which plain int arithmetic would overflow.
    control.SetOrigin(-10, 10);
    EXPECT_EQ(control.ScreenToArea({100, -100}), (TPoint{INT32_MAX, INT32_MIN}));
}

// The destructor clears the current pointer only if it points to the control being deleted.
// Clearing it for second would lose first, and not clearing it for first would leave a dangling
// pointer.
TEST(PaintControlTest, DeletingTheCurrentControlLeavesNoneCurrent) {
    EXPECT_EQ(TPaintControl::Current(), nullptr);
    auto first = std::make_unique<TPaintControl>();
    auto second = std::make_unique<TPaintControl>();
    first->MakeCurrent();
    EXPECT_EQ(TPaintControl::Current(), first.get());
    second.reset();
    EXPECT_EQ(TPaintControl::Current(), first.get());
    first.reset();
    EXPECT_EQ(TPaintControl::Current(), nullptr);
}

TEST(PaintControlTest, DefaultsAreVisibleAndNotScrollable) {
    TPaintControl control;
    EXPECT_TRUE(control.IsVisible());
    EXPECT_FALSE(control.IsScrollable());
    EXPECT_EQ(control.GetScrollLimits(), (TRect{}));
}
