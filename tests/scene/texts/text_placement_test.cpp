/*
 * Checks where PlaceTextAboveSpeaker puts a text of a given size, going by the speaker's rectangle
 * and the area the text must stay in. Rectangles are written as x, y, width, height; the returned
 * point holds the middle of the text in x and its top in y. The tests share no state, and the two
 * tables run under a trace that names the failing row.
 */
#include "scene/texts/text_placement.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

// The view is 320 x 200 at (100, 0); the text is 60 x 20.
TEST(TextPlacementTest, TextsGoAboveTheSpeakerOrBesideHimInsideTheView) {
    const TRect view{100, 0, 320, 200};
    struct TCase {
        const char* what;
        TRect speaker;
        TPoint expected;  // the text's top centre
    };
    // The area's last pixel is its start plus its size minus 1, so the centre held off the right
    // edge is 100 + 320 - 30 - 1 = 389. Beside the speaker it is 150 + 40 + 30 - 1 = 219 on the
    // right and 350 - 30 = 320 on the left.
    const TCase cases[] = {
        {"above, centred", {200, 100, 40, 80}, {220, 80}},
        {"above, touching the top", {200, 20, 40, 80}, {220, 0}},
        {"no room above, more room right", {150, 10, 40, 80}, {219, 10}},
        {"no room above, more room left", {350, 10, 40, 80}, {320, 10}},
        {"held off the left edge", {90, 100, 20, 50}, {130, 80}},
        {"held off the right edge", {400, 100, 40, 50}, {389, 80}},
        {"no room above and near the right edge", {380, 10, 30, 50}, {350, 10}},
        {"speaker above the view", {200, -50, 40, 30}, {269, 0}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.what);
        const TPoint at = PlaceTextAboveSpeaker(c.speaker, 60, 20, view);
        EXPECT_EQ(at.x, c.expected.x);
        EXPECT_EQ(at.y, c.expected.y);
    }
}

TEST(TextPlacementTest, ASpeakerBelowTheViewHasHisTextHeldOffItsBottom) {
    // Above the speaker the top would be 150 - 20 = 130; held inside it is 100 - 20 - 1 = 79.
    const TPoint at = PlaceTextAboveSpeaker({50, 150, 40, 30}, 60, 20, {0, 0, 320, 100});
    EXPECT_EQ(at.x, 70);
    EXPECT_EQ(at.y, 79);
}

TEST(TextPlacementTest, ATextWiderThanTheViewStartsAtItsLeftEdge) {
    const TPoint at = PlaceTextAboveSpeaker({50, 100, 20, 50}, 400, 20, {0, 0, 320, 200});
    // The left edge wins over the right one: 0 + 400 / 2 = 200.
    EXPECT_EQ(at.x, 200);
    EXPECT_EQ(at.y, 80);
}

// Speakers and areas come from the game: at the ends of the int range the text is held
// inside the area all the same.
TEST(TextPlacementTest, SpeakersAndAreasAtTheEndsOfTheIntRangeKeepTheTextInside) {
    constexpr int32_t kMax = INT32_MAX;
    constexpr int32_t kMin = INT32_MIN;
    struct TCase {
        const char* what;
        TRect speaker;
        TRect area;
        TPoint expected;
    };
    // In the first row the speaker's centre, kMax - 10 + 20, does not fit an int32_t. In the last
    // row even the held centre, kMax - 5 + 30, does not, so kMax is expected.
    const TCase cases[] = {
        {"speaker at the largest x", {kMax - 10, 100, 40, 80}, {0, 0, 320, 200}, {289, 80}},
        {"speaker at the smallest y", {100, kMin, 40, 80}, {0, 0, 320, 200}, {169, 0}},
        {"area reaching past the largest x", {kMax - 50, 100, 40, 80}, {kMax - 100, 0, kMax, 200},
         {kMax - 30, 80}},
        {"area at the largest corner", {0, 0, 40, 80}, {kMax - 5, kMax - 5, 320, 200},
         {kMax, kMax - 5}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.what);
        const TPoint at = PlaceTextAboveSpeaker(c.speaker, 60, 20, c.area);
        EXPECT_EQ(at.x, c.expected.x);
        EXPECT_EQ(at.y, c.expected.y);
    }
}

}  // namespace
