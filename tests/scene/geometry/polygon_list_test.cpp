/*
 * Checks how SplitPolygons cuts a flat point list into polygons and how GetPolygonsRect measures
 * the bounds of such a list. The rectangle cases are also given as flat points and pass through
 * SplitPolygons first, so a splitting error shows up in both groups.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <vector>

#include "scene/geometry/polygon_list.h"

namespace {

// A point with these coordinates ends the current polygon and is not a corner itself. Leading,
// trailing and repeated separators add no empty polygons.
constexpr TPoint kSeparator{-10000, -10000};

struct TSplitCase {
    const char* name;
    std::vector<TPoint> points;
    // One entry for each resulting polygon, in list order.
    std::vector<size_t> cornerCounts;
    // The expected return value: false as soon as one polygon has fewer than three corners,
    // although that polygon stays in the list.
    bool valid;
};

// Names the case in test listings.
void PrintTo(const TSplitCase& c, std::ostream* out) {
    *out << c.name;
}

const TSplitCase kSplitCases[] = {
    {"empty", {}, {}, true},
    {"one triangle", {{0, 0}, {10, 0}, {5, 5}}, {3}, true},
    {"two corners, then a triangle",
     {{0, 0}, {10, 0}, kSeparator, {5, 5}, {6, 6}, {7, 7}},
     {2, 3},
     false},
    {"a triangle, then one corner", {{0, 0}, {10, 0}, {5, 5}, kSeparator, {1, 1}}, {3, 1}, false},
    {"separators in a row",
     {kSeparator,
      {0, 0},
      {1, 0},
      {1, 1},
      kSeparator,
      kSeparator,
      {5, 5},
      {6, 5},
      {6, 6},
      kSeparator},
     {3, 3},
     true},
    {"only separators", {kSeparator, kSeparator}, {}, true},
};

class SplitPolygonsTest : public ::testing::TestWithParam<TSplitCase> {};

TEST_P(SplitPolygonsTest, SplitsAtTheSeparatorAndKeepsShortPolygons) {
    const TSplitCase& c = GetParam();
    TPolygonList list;
    // A leftover polygon shows that SplitPolygons replaces the list's contents: if it appended,
    // the counts would start with an extra 1.
    list.Add({{99, 99}});
    EXPECT_EQ(SplitPolygons(c.points, list), c.valid) << c.name;
    std::vector<size_t> counts;
    for (const TPolygon& polygon : list) counts.push_back(polygon.size());
    EXPECT_EQ(counts, c.cornerCounts) << c.name;
}

INSTANTIATE_TEST_SUITE_P(PointLists, SplitPolygonsTest, ::testing::ValuesIn(kSplitCases));

TEST(SplitPolygonsTest, KeepsTheCornersInStoredOrder) {
    TPolygonList list;
    SplitPolygons({{3, 4}, {1, 2}, {5, 6}, kSeparator, {7, 8}, {9, 9}, {0, 1}}, list);
    ASSERT_EQ(list.Count(), 2u);
    EXPECT_EQ(list[0], (TPolygon{{3, 4}, {1, 2}, {5, 6}}));
    EXPECT_EQ(list[1], (TPolygon{{7, 8}, {9, 9}, {0, 1}}));
}

struct TRectCase {
    const char* name;
    std::vector<TPoint> points;
    TRect rect;
};

// Names the case in test listings.
void PrintTo(const TRectCase& c, std::ostream* out) {
    *out << c.name;
}

// Width and height count both end corners. For the two polygons x runs from -3 to 10, so the width
// is 10 + 3 + 1 = 14, and y runs from 0 to 20, giving 21. In the last case the width would be
// 4,294,967,296 and is held at INT32_MAX.
const TRectCase kRectCases[] = {
    {"no corners", {}, {0, 0, 0, 0}},
    {"one corner", {{5, 7}}, {5, 7, 1, 1}},
    {"two polygons",
     {{0, 0}, {10, 0}, {5, 5}, kSeparator, {-3, 2}, {4, 20}, {1, 1}},
     {-3, 0, 14, 21}},
    {"wider than 32 bits", {{INT32_MIN, 0}, {INT32_MAX, 1}, {0, 2}}, {INT32_MIN, 0, INT32_MAX, 3}},
};

class GetPolygonsRectTest : public ::testing::TestWithParam<TRectCase> {};

TEST_P(GetPolygonsRectTest, IncludesTheRightAndBottomCorners) {
    const TRectCase& c = GetParam();
    TPolygonList list;
    // The result is ignored on purpose: the one-corner case is not valid, yet its polygon is kept
    // and must be measured.
    SplitPolygons(c.points, list);
    EXPECT_EQ(GetPolygonsRect(list), c.rect) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Lists, GetPolygonsRectTest, ::testing::ValuesIn(kRectCases));

}  // namespace
