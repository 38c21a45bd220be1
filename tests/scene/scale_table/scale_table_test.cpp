/*
 * Checks how a scale percentage for each row is worked out from a few sized points. Resize gives a
 * table its row count, Build fills it and At reads it. One parameterised test runs that path over
 * an array of cases, a second reads outside the rows, and the last goes through the way system,
 * which builds its table from way points.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <utility>
#include <vector>

#include "scene/scale_table/scale_table.h"
#include "scene/way_system/way_system.h"
#include "scene/way_system/way_system_fixture.h"

namespace {

using TSizedRow = TScaleTable::TSizedRow;

struct TScaleCase {
    const char* name;
    int32_t rows;
    std::vector<TSizedRow> points;
    std::vector<std::pair<int32_t, int16_t>> expected;  // row, percent
};

// Names the case in test listings.
void PrintTo(const TScaleCase& c, std::ostream* out) {
    *out << c.name;
}

// A size of -1 marks a point without a size, which is skipped. Between sized points the slope is
// (size difference + 1) / (row difference + 1), and results are cut to whole percent: with 50 at
// row 100 and 100 at row 200, row 150 is 50 + 50 * 51 / 101 = 75.2, so 75. Interpolated values
// stay within 1 to 200, while a lone point may exceed 200.
const TScaleCase kScaleCases[] = {
    {"no sized point", 300, {{50, -1}, {80, -1}}, {{0, 100}, {150, 100}, {299, 100}}},
    {"one sized point is taken as it stands",
     300,
     {{50, -1}, {120, 300}},
     {{0, 300}, {120, 300}, {299, 300}}},
    {"one sized point of 0 still moves", 50, {{10, 0}}, {{0, 1}, {49, 1}}},
    {"one negative size", 50, {{10, -20}}, {{0, 1}, {49, 1}}},
    {"one size beyond 16 bits is held, not wrapped", 50, {{10, 70000}}, {{0, 32767}}},
    {"two points: slope (50 + 1) / (100 + 1), continued both ways",
     300,
     {{100, 50}, {200, 100}},
     {{0, 1},
      {1, 1},
      {50, 24},
      {99, 49},
      {100, 50},
      {101, 50},
      {150, 75},
      {199, 99},
      {200, 100},
      {201, 100},
      {299, 149}}},
    {"of points on one row the first counts",
     300,
     {{100, 50}, {100, 80}, {200, 100}},
     {{0, 1}, {100, 50}, {199, 99}, {299, 149}}},
    {"a point above the top row",
     300,
     {{-50, 20}, {100, 80}},
     {{0, 40}, {1, 40}, {50, 60}, {99, 80}, {100, 80}, {150, 100}, {299, 160}}},
    {"a point below the bottom row", 300, {{100, 50}, {500, 100}}, {{0, 37}, {100, 50}, {299, 75}}},
    {"falling, then rising beyond 200",
     300,
     {{150, 60}, {50, 120}, {250, 180}},
     {{0, 149},
      {49, 120},
      {50, 120},
      {100, 90},
      {149, 62},
      {150, 60},
      {200, 119},
      {249, 178},
      {250, 180},
      {299, 200}}},
    {"a point far above the top row", 300, {{-2000000000, 10}, {100, 50}}, {{100, 50}, {299, 50}}},
    {"no rows", 0, {{100, 50}, {200, 100}}, {{0, 100}, {100, 100}}},
};

class ScaleTableTest : public ::testing::TestWithParam<TScaleCase> {};

TEST_P(ScaleTableTest, InterpolatesBetweenSizedRows) {
    const TScaleCase& c = GetParam();
    TScaleTable table;
    table.Resize(c.rows);
    table.Build(c.points);
    EXPECT_EQ(table.GetCount(), c.rows);
    for (auto [row, percent] : c.expected)
        EXPECT_EQ(table.At(row), percent) << c.name << ", row " << row;
}

// The prefix Tables/ keeps these cases apart from the plain tests below, which share the suite
// name.
INSTANTIATE_TEST_SUITE_P(Tables, ScaleTableTest, ::testing::ValuesIn(kScaleCases));

TEST(ScaleTableTest, RowsOutsideTheTableTakeTheNearestEnd) {
    TScaleTable table;
    EXPECT_EQ(table.At(5), 100);
    table.Resize(300);
    table.Build({{100, 50}, {200, 100}});
    EXPECT_EQ(table.At(-5), table.At(0));
    // Row 0 comes to 50 - 100 * 51 / 101, just below 0, and is raised to 1.
    EXPECT_EQ(table.At(INT32_MIN), 1);
    EXPECT_EQ(table.At(310), 149);
    EXPECT_EQ(table.At(INT32_MAX), 149);
    // A negative count empties the table, which then answers 100 again despite the earlier Build.
    table.Resize(-3);
    EXPECT_EQ(table.GetCount(), 0);
    EXPECT_EQ(table.At(0), 100);
}

TEST(ScaleTableTest, TheWayPointsSizeTheCharacter) {
    // The unsized point is skipped and the second one on row 100 loses to the first, so the line
    // runs from 50 at row 100 to 100 at row 200.
    TWaySystemFixture fixture({{{"far", {40, 100}, 50},
                                {"plain", {0, 150}},
                                {"also far", {90, 100}, 80},
                                {"near", {60, 200}, 100}},
                               {},
                               {}});
    TWaySystem planner;
    planner.Set(fixture.WaySystem());
    planner.BuildScaleTable(300);
    EXPECT_EQ(planner.GetScaleRowCount(), 300);
    EXPECT_EQ(planner.ScaleAt({0, -40}), 1);
    EXPECT_EQ(planner.ScaleAt({999, 100}), 50);
    EXPECT_EQ(planner.ScaleAt({0, 199}), 99);
    EXPECT_EQ(planner.ScaleAt({0, 200}), 100);
    EXPECT_EQ(planner.ScaleAt({0, 1000}), 149);
}

}  // namespace
