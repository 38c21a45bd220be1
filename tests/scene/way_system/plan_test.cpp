/*
 * Checks how TWaySystem plans a walk over way points when the straight line is blocked, and what
 * its queries answer for empty, tied and very distant data. A fixture stores a layout in a test
 * database, Set copies it into the planner, and Plan then takes a target index, a start and a
 * destination. GetPath lists the way points to visit, and FinalDestination tells where the walk
 * ends. The table cases run through one parameterised test; the others build their own planner, so
 * no walk carries over between tests.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "scene/way_system/way_system.h"
#include "scene/way_system/way_system_fixture.h"

namespace {

using TLayout = TWaySystemFixture::TLayout;

// Stands between two outlines in a border list: the room comes first, the wall or pillar after it.
// It is a marker and no corner.
constexpr TPoint kSeparator{-10000, -10000};
// Given as the destination, it lets the walk end at the target way point; FinalDestination also
// returns it while there is no walk.
constexpr TPoint kNoDestination{-1, -1};

// A room of 300 x 200 with a wall from the top down to y 150 between x 140 and 160.
const std::vector<TPoint> kWallWithGap = {{0, 0},     {300, 0},   {300, 200}, {0, 200},  kSeparator,
                                          {140, -50}, {160, -50}, {160, 150}, {140, 150}};
// The same room cut in two by a wall without a gap.
const std::vector<TPoint> kWallWithoutGap = {{0, 0},     {300, 0},   {300, 200},
                                             {0, 200},   kSeparator, {140, -50},
                                             {160, -50}, {160, 250}, {140, 250}};
// A room of 400 x 200 with a pillar in the middle and gaps above and below it.
const std::vector<TPoint> kPillar = {{0, 0},    {400, 0},  {400, 200}, {0, 200},  kSeparator,
                                     {180, 20}, {220, 20}, {220, 180}, {180, 180}};

// Way points around the wall's lower end: A and D above, B and C below it.
const TLayout kCorridor = {{{"A", {100, 50}}, {"B", {100, 180}}, {"C", {200, 180}}, {"D", {200, 50}}},
                         {"A-B", "B-C", "C-D"},
                         kWallWithGap};

// Works on its own copy of the layout. New points go to the front, so they get the lowest indices
// and would win a tie for nearest. An empty relation list keeps the old relations instead of
// removing them.
TLayout With(TLayout layout, const std::vector<TWaySystemFixture::TPointData>& points,
           const std::vector<std::string>& relations) {
    layout.points.insert(layout.points.begin(), points.begin(), points.end());
    layout.relations = relations.empty() ? layout.relations : relations;
    return layout;
}

struct TPlanCase {
    const char* name;
    TLayout layout;
    TPoint start;
    TPoint destination;
    std::string target;  // empty: the way point nearest to the destination
    // When false, path and finalDestination are not compared.
    bool planned;
    std::vector<std::string> path;
    TPoint finalDestination;
};

// Names the case in test listings.
void PrintTo(const TPlanCase& c, std::ostream* out) {
    *out << c.name;
}

// For {240, 40} the nearest way point is D, which gives A, B, C, D. A drops out because the start
// sees B, and D because C sees the destination. {152, 100} lies inside the wall, 48 and 50 away
// from D but 52 and 50 from A, so D is the target. With the pillar, the line from {60, 100} to U
// meets x 180 at about y 22.9, inside the pillar's 20 to 180, so L has to stay. Relations may
// cross a wall: A>E does, and is still followed.
const TPlanCase kPlanCases[] = {
    {"around the wall, skipping the first way point the start sees past",
     kCorridor,
     {60, 40},
     {240, 40},
     "",
     true,
     {"B", "C"},
     {240, 40}},
    {"no destination: the walk ends at the target",
     kCorridor,
     {60, 40},
     kNoDestination,
     "D",
     true,
     {"B", "C", "D"},
     {200, 50}},
    {"a destination no way point sees: the walk ends at the last one",
     kCorridor,
     {60, 40},
     {152, 100},
     "",
     true,
     {"B", "C", "D"},
     {200, 50}},
    {"a nearer way point without relations is passed over",
     With(kCorridor, {{"X", {70, 45}}}, {}),
     {60, 40},
     {240, 40},
     "",
     true,
     {"B", "C"},
     {240, 40}},
    {"no visible way point leads to the target",
     With(kCorridor, {}, {"A-B", "C-D"}),
     {60, 40},
     {240, 40},
     "",
     false,
     {},
     {}},
    {"a start on the border sees no way point",
     kCorridor,
     {140, 100},
     {240, 40},
     "",
     false,
     {},
     {}},
    {"a start on the first way point leaves it out",
     {{{"A", {50, 100}}, {"E", {250, 100}}}, {"A>E"}, kWallWithoutGap},
     {50, 100},
     {280, 100},
     "",
     true,
     {"E"},
     {280, 100}},
    {"a relation stored one way is not walked back",
     {{{"A", {50, 100}}, {"E", {250, 100}}}, {"A>E"}, kWallWithoutGap},
     {250, 100},
     {20, 100},
     "",
     false,
     {},
     {}},
    {"equally long ways: the relation stored first",
     {{{"L", {100, 100}}, {"U", {200, 10}}, {"W", {200, 190}}, {"R", {300, 100}}},
      {"L-U", "L-W", "U-R", "W-R"},
      kPillar},
     {60, 100},
     {340, 100},
     "",
     true,
     {"L", "U", "R"},
     {340, 100}},
    {"equally long ways, the other order",
     {{{"L", {100, 100}}, {"U", {200, 10}}, {"W", {200, 190}}, {"R", {300, 100}}},
      {"L-W", "L-U", "W-R", "U-R"},
      kPillar},
     {60, 100},
     {340, 100},
     "",
     true,
     {"L", "W", "R"},
     {340, 100}},
};

class PlanTest : public ::testing::TestWithParam<TPlanCase> {};

// Goes through the planner's own way points, so it finds names only after Set. It returns the
// first match, or -1 for an unknown name.
int IndexOf(const TWaySystem& planner, const std::string& name) {
    for (size_t i = 0; i < planner.GetWayPointCount(); ++i) {
        if (planner.GetWayPoint(int(i)).GetName() == name)
            return int(i);
    }
    return -1;
}

TEST_P(PlanTest, PlansOverTheWayPoints) {
    const TPlanCase& c = GetParam();
    TWaySystemFixture fixture(c.layout);
    TWaySystem planner;
    ASSERT_TRUE(planner.Set(fixture.WaySystem()));
    // Guards the table: a case whose straight line is free would need no plan. Without a
    // destination there is no line to test.
    EXPECT_TRUE(planner.IsBlocked(c.start, c.destination) || c.destination == kNoDestination);
    int target =
        c.target.empty() ? planner.NearestWayPoint(c.destination) : IndexOf(planner, c.target);
    EXPECT_EQ(planner.Plan(target, c.start, c.destination), c.planned) << c.name;
    if (!c.planned)
        return;
    EXPECT_EQ(TWaySystemFixture::Names(planner.GetPath()), c.path) << c.name;
    EXPECT_EQ(planner.FinalDestination(), c.finalDestination) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Scenes, PlanTest, ::testing::ValuesIn(kPlanCases));

TEST(WaySystemTest, SetCopiesTheWaySystemAndForgetsTheWalk) {
    TWaySystemFixture fixture(kCorridor);
    TWaySystem planner;
    // Gives the planner a walk before Set, so that the check below can show that Set drops it.
    planner.SetDirect({5, 5});
    EXPECT_TRUE(planner.Set(fixture.WaySystem()));
    // The parentheses keep the macro from splitting the braces at the comma.
    EXPECT_EQ(planner.FinalDestination(), (TPoint{-1, -1}));
    EXPECT_EQ(planner.GetWayPointCount(), 4u);
    // Later changes of the data reach the planner with the next Set only.
    fixture.PointNamed("A").SetPoint(PointPosition, {10, 10}, eWriteQuiet);
    EXPECT_EQ(planner.GetWayPointPosition(0), (TPoint{100, 50}));
    planner.Set(fixture.WaySystem());
    EXPECT_EQ(planner.GetWayPointPosition(0), (TPoint{10, 10}));
}

TEST(WaySystemTest, AWalkableBorderNeedsMoreThanTwoPoints) {
    TWaySystemFixture fixture;
    TWaySystem planner;
    // An empty object, a way system without a border and a border of two entries are refused in
    // turn. The separator counts as an entry, so two corners with it between them are enough for
    // true.
    EXPECT_FALSE(planner.Set(TQuorvellanObject()));
    EXPECT_FALSE(planner.Set(fixture.WaySystem()));
    fixture.Add({{}, {}, {{0, 0}, kSeparator}});
    EXPECT_FALSE(planner.Set(fixture.WaySystem()));
    fixture.Add({{}, {}, {{0, 0}, kSeparator, {5, 5}}});
    EXPECT_TRUE(planner.Set(fixture.WaySystem()));
}

TEST(WaySystemTest, AnEmptyWaySystemOffersNoWayPointToWalkTo) {
    TWaySystem planner;
    planner.Set(TQuorvellanObject());
    EXPECT_EQ(planner.NearestWayPoint({10, 10}), -1);
    EXPECT_FALSE(planner.NearestWayPointPosition({10, 10}).has_value());
    // Without a border nothing blocks the line.
    EXPECT_FALSE(planner.IsBlocked({0, 0}, {100, 100}));
    // With no way points, index 0 is as much out of range as -1, and both must fail without a
    // walk.
    EXPECT_FALSE(planner.Plan(0, {0, 0}, {100, 100}));
    EXPECT_FALSE(planner.Plan(-1, {0, 0}, {100, 100}));
}

// Way points, border and target of a game may lie anywhere in the int range: squared
// distances of 2^33 per axis and walks of billions of pixels still plan and end.
TEST(WaySystemTest, WalksOverTheWholeIntRangePlanAndArrive) {
    constexpr int32_t kFar = 2000000000;
    const std::vector<TPoint> border = {{-kFar - 100000000, -kFar - 100000000},
                                        {kFar + 100000000, -kFar - 100000000},
                                        {kFar + 100000000, kFar + 100000000},
                                        {-kFar - 100000000, kFar + 100000000},
                                        kSeparator,
                                        {-100000000, INT32_MIN},
                                        {100000000, INT32_MIN},
                                        {100000000, 1500000000},
                                        {-100000000, 1500000000}};
    // The wall spans x -100000000 to 100000000 and ends at y 1500000000, and the room goes on to
    // 2100000000. A and B at y 1800000000 therefore lie in the gap below it.
    TWaySystemFixture fixture(
        {{{"A", {-1000000000, 1800000000}}, {"B", {1000000000, 1800000000}}}, {"A-B"}, border});
    TWaySystem planner;
    planner.Set(fixture.WaySystem());
    // The differences to these corners do not fit 32 bits, so a distance that wrapped round could
    // choose the wrong point.
    EXPECT_EQ(planner.NearestWayPoint({INT32_MIN, INT32_MIN}), 0);
    EXPECT_EQ(planner.NearestWayPoint({INT32_MAX, INT32_MAX}), 1);

    const TPoint start{-kFar, -kFar};
    const TPoint destination{kFar, -kFar};
    ASSERT_TRUE(planner.IsBlocked(start, destination));
    ASSERT_TRUE(planner.Plan(planner.NearestWayPoint(destination), start, destination));
    EXPECT_EQ(TWaySystemFixture::Names(planner.GetPath()), (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(planner.FinalDestination(), destination);
    double x = start.x;
    double y = start.y;
    int direction = -1;
    bool arrived = false;
    // One step covers at most one leg. The longest leg is about 3.93e9, shorter than the step of
    // 5.0e9, so the walk over A and B takes three steps. The limit of 10 keeps a walk that never
    // arrives from hanging the test.
    for (int step = 0; step < 10 && !arrived; ++step)
        arrived = planner.Step(x, y, direction, 5.0e9f);
    EXPECT_TRUE(arrived);
    EXPECT_EQ(x, destination.x);
    EXPECT_EQ(y, destination.y);
}

TEST(WaySystemTest, TheFirstOfEquallyNearWayPointsIsNearest) {
    TWaySystemFixture fixture({{{"P", {0, 10}}, {"Q", {10, 0}}, {"R", {-10, 0}}}, {}, {}});
    TWaySystem planner;
    planner.Set(fixture.WaySystem());
    // All three are 10 away, so the lowest index wins. From {1, 0} the squared distances are 101
    // to P and 81 to Q.
    EXPECT_EQ(planner.NearestWayPoint({0, 0}), 0);
    EXPECT_EQ(planner.NearestWayPoint({1, 0}), 1);
    EXPECT_EQ(planner.NearestWayPointPosition({-6, 0}), (TPoint{-10, 0}));
}

}  // namespace
