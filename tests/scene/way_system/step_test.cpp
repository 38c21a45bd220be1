/*
 * Checks how TWaySystem moves a position along a walk, one Step at a time. SetDirect gives a
 * straight walk without a way system, while Set followed by Plan gives a walk over way points.
 * Walk repeats Step and records position, direction and arrival, and ExpectSteps compares the
 * record with the expected steps. Directions are whole degrees with 360 to the right, 90 up and
 * 270 down, on a y axis that grows downwards.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "scene/geometry/angle.h"
#include "scene/way_system/way_system.h"
#include "scene/way_system/way_system_fixture.h"

namespace {

constexpr TPoint kSeparator{-10000, -10000};

// One expected step: the position after it, the direction it reported (kNoDirection when it
// reported none) and whether it arrived.
struct TStepResult {
    double x;
    double y;
    int direction;
    bool arrived;
};

// Takes the position by value, so the caller's numbers stay as they are while Step moves the
// copies. It ends on arrival or after the given number of steps, which also bounds a walk that
// never arrives.
std::vector<TStepResult> Walk(TWaySystem& planner, double x, double y, float distance,
                              size_t steps) {
    std::vector<TStepResult> results;
    for (size_t i = 0; i < steps; ++i) {
        // Set anew for each step, so a direction in the results was reported by that very step.
        int direction = kNoDirection;
        bool arrived = planner.Step(x, y, direction, distance);
        results.push_back({x, y, direction, arrived});
        if (arrived)
            break;
    }
    return results;
}

void ExpectSteps(const std::vector<TStepResult>& actual, const std::vector<TStepResult>& expected) {
    // Has to stop here on a mismatch, as the loop uses one index for both lists.
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t i = 0; i < actual.size(); ++i) {
        // Steps add single-precision fractions; ends of legs are exact.
        EXPECT_NEAR(actual[i].x, expected[i].x, 1e-4) << "step " << i;
        EXPECT_NEAR(actual[i].y, expected[i].y, 1e-4) << "step " << i;
        // Arrival must land exactly on the goal, without a rounding remainder.
        if (actual[i].arrived) {
            EXPECT_EQ(actual[i].x, expected[i].x) << "step " << i;
            EXPECT_EQ(actual[i].y, expected[i].y) << "step " << i;
        }
        EXPECT_EQ(actual[i].direction, expected[i].direction) << "step " << i;
        EXPECT_EQ(actual[i].arrived, expected[i].arrived) << "step " << i;
    }
}

struct TDirectCase {
    const char* name;
    double x;
    double y;
    TPoint destination;
    float distance;
    std::vector<TStepResult> steps;
};

// Names the case in test listings.
void PrintTo(const TDirectCase& c, std::ostream* out) {
    *out << c.name;
}

// The expected angles fit a slope cut to whole degrees and then placed in its quarter: {3, 4}
// slopes 53.13 degrees, giving 360 - 53 = 307, and the upward walk 88.59, giving 180 - 88 = 92. A
// walk that is already at its goal still reports a direction and arrives in one step.
const TDirectCase kDirectCases[] = {
    {"even steps", 0, 0, {12, 0}, 4, {{4, 0, 360, false}, {8, 0, -1, false}, {12, 0, -1, true}}},
    {"a last step that would pass the goal stops on it",
     0,
     0,
     {10, 0},
     4,
     {{4, 0, 360, false}, {8, 0, -1, false}, {10, 0, -1, true}}},
    {"a step longer than the walk", 0, 0, {4, 0}, 10, {{4, 0, 360, true}}},
    {"a diagonal in fractions", 0, 0, {3, 4}, 2.5f, {{1.5, 2, 307, false}, {3, 4, -1, true}}},
    {"upwards", 5.5, 20.25, {5, 0}, 100, {{5, 0, 92, true}}},
    {"already there", 7, 7, {7, 7}, 3, {{7, 7, 270, true}}},
    {"already there but for fractions", 7.75, 7.5, {7, 7}, 3, {{7, 7, 147, true}}},
};

class DirectStepTest : public ::testing::TestWithParam<TDirectCase> {};

TEST_P(DirectStepTest, NeverPassesTheGoal) {
    const TDirectCase& c = GetParam();
    TWaySystem planner;
    planner.SetDirect(c.destination);
    EXPECT_EQ(planner.FinalDestination(), c.destination);
    ExpectSteps(Walk(planner, c.x, c.y, c.distance, 10), c.steps);
}

INSTANTIATE_TEST_SUITE_P(Walks, DirectStepTest, ::testing::ValuesIn(kDirectCases));

// The wall of the planning tests: a start above left of it walks down round its lower end.
const TWaySystemFixture::TSpec kCorridor = {
    {{"A", {100, 50}}, {"B", {100, 180}}, {"C", {200, 180}}, {"D", {200, 50}}},
    {"A-B", "B-C", "C-D"},
    {{0, 0},
     {300, 0},
     {300, 200},
     {0, 200},
     kSeparator,
     {140, -50},
     {160, -50},
     {160, 150},
     {140, 150}}};

TEST(PlannedStepTest, TurnsAtEveryWayPointAndDropsTheRestOfAStep) {
    TWaySystemFixture fixture(kCorridor);
    TWaySystem planner;
    planner.Set(fixture.WaySystem());
    // Index 3 is D, the fourth point stored. The start already sees B, so A is not visited.
    ASSERT_TRUE(planner.Plan(3, {60, 40}, {-1, -1}));
    ExpectSteps(Walk(planner, 60, 40, 1000, 10),
                {{100, 180, 286, false}, {200, 180, 360, false}, {200, 50, 90, true}});
}

TEST(PlannedStepTest, EndsWithAStraightLegToTheDestination) {
    TWaySystemFixture fixture(kCorridor);
    TWaySystem planner;
    planner.Set(fixture.WaySystem());
    ASSERT_TRUE(planner.Plan(3, {60, 40}, {240, 40}));
    // Points straight at the destination, through the wall, and not at the next way point B, which
    // lies at 286.
    EXPECT_EQ(planner.DirectionToFinal({60, 40}), 360);
    ExpectSteps(Walk(planner, 60, 40, 1000, 10),
                {{100, 180, 286, false}, {200, 180, 360, false}, {240, 40, 74, true}});
}

TEST(PlannedStepTest, ReportsTheDirectionOnlyWhenALegBegins) {
    TWaySystemFixture fixture(kCorridor);
    TWaySystem planner;
    planner.Set(fixture.WaySystem());
    // The start is 80 above B, so the third step covers 20 and loses its other 10. The new
    // direction comes with the fourth step, the first on the leg to C.
    ASSERT_TRUE(planner.Plan(3, {100, 100}, {-1, -1}));
    ExpectSteps(Walk(planner, 100, 100, 30, 5), {{100, 130, 270, false},
                                                 {100, 160, -1, false},
                                                 {100, 180, -1, false},
                                                 {130, 180, 360, false},
                                                 {160, 180, -1, false}});
}

TEST(PlannedStepTest, WithoutAWalkThereIsNowhereToGo) {
    TWaySystemFixture fixture(kCorridor);
    TWaySystem planner;
    planner.Set(fixture.WaySystem());
    // Without a walk, Step reports arrival at once and leaves position and direction untouched.
    ExpectSteps(Walk(planner, 60, 40, 5, 3), {{60, 40, -1, true}});
    // The start lies on the wall's edge, where no way point is seen. The failed plan must leave
    // the planner without a walk.
    EXPECT_FALSE(planner.Plan(3, {140, 100}, {240, 40}));
    ExpectSteps(Walk(planner, 60, 40, 5, 3), {{60, 40, -1, true}});
}

}  // namespace
