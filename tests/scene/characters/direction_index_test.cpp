#include <gtest/gtest.h>

#include <vector>

#include "scene/characters/direction_index.h"

namespace {

struct TDirectionCase {
    std::vector<int32_t> directions;
    int animIndex;
    int direction;
    int expected;
};

class ChooseDirectionIndexTest : public testing::TestWithParam<TDirectionCase> {};

TEST_P(ChooseDirectionIndexTest, PicksTheNearestGroupAndTheAnimationInIt) {
    const TDirectionCase& c = GetParam();
    EXPECT_EQ(ChooseDirectionIndex(c.directions, c.direction, c.animIndex), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Tables, ChooseDirectionIndexTest,
    testing::Values(
        // Ties go to the lower direction; round the circle too.
        TDirectionCase{{0, 90, 180, 270}, 0, 45, 0}, TDirectionCase{{0, 90, 180, 270}, 0, 46, 1},
        TDirectionCase{{0, 90, 180, 270}, 0, 314, 3}, TDirectionCase{{0, 90, 180, 270}, 0, 315, 0},
        TDirectionCase{{0, 90, 180, 270}, 0, 360, 0}, TDirectionCase{{0, 90, 180, 270}, 0, -44, 0},
        TDirectionCase{{0, 90, 180, 270}, 0, -45, 3}, TDirectionCase{{}, 0, 90, -1},
        // The animation index picks within a group, the first when the group is too small.
        TDirectionCase{{90, 90, 270}, 1, 100, 1}, TDirectionCase{{90, 90, 270}, 1, 300, 2},
        TDirectionCase{{90, 90, 270}, 5, 100, 0}, TDirectionCase{{90, 90, 270}, -3, 100, 0},
        // Wrapping round from above counts the last group from its end; from below, from its
        // start.
        TDirectionCase{{0, 270, 270}, 0, 300, 2}, TDirectionCase{{0, 270, 270}, 1, 300, 1},
        TDirectionCase{{90, 270, 270}, 0, -80, 1},
        // The engine's right is 360: just above it wraps round to it.
        TDirectionCase{{90, 180, 270, 360}, 0, 10, 3}));

}  // namespace
