/*
 * Checks the segment tests from the bottom up: the sign given by Orientation, the crossing of two
 * segments, a segment against one closed polygon, and a segment against a list of polygons.
 * Touching counts as crossing while collinear segments do not cross, and the polygon cases follow
 * the same rule. Several cases use the ends of the 32-bit range, where the arithmetic needs more
 * than 64 bits.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>

#include "scene/geometry/segments.h"

namespace {

constexpr int32_t kMin = INT32_MIN;
constexpr int32_t kMax = INT32_MAX;

struct TCrossCase {
    const char* name;
    // The first segment runs from a to b, the second from c to d.
    TPoint a, b, c, d;
    bool crosses;
};

// Names the case in test listings.
void PrintTo(const TCrossCase& c, std::ostream* out) {
    *out << c.name;
}

// In the extension case (5, 5) is on the line through (6, 5) and (10, 5), but both of those points
// lie to the right of x = 5, so nothing touches. The zero-length segment has every orientation
// equal to zero and therefore falls under the collinear rule, even though it lies on the other
// segment.
const TCrossCase kCrossCases[] = {
    {"proper crossing", {0, 0}, {10, 10}, {0, 10}, {10, 0}, true},
    {"apart", {0, 0}, {10, 0}, {0, 5}, {10, 5}, false},
    {"end on the other segment", {5, 0}, {5, 5}, {0, 5}, {10, 5}, true},
    {"the other's end on this one", {0, 5}, {10, 5}, {5, 0}, {5, 5}, true},
    {"shared end point", {0, 0}, {10, 0}, {10, 0}, {10, 10}, true},
    {"end on the other's extension", {5, 0}, {5, 5}, {6, 5}, {10, 5}, false},
    {"collinear overlap", {0, 0}, {10, 0}, {5, 0}, {15, 0}, false},
    {"collinear end to end", {0, 0}, {10, 0}, {10, 0}, {20, 0}, false},
    {"a point on the segment", {5, 0}, {5, 0}, {0, 0}, {10, 0}, false},
    // The cross products of these exceed 64 bits.
    {"diagonals of the whole plane", {kMin, kMin}, {kMax, kMax}, {kMin, kMax}, {kMax, kMin}, true},
    {"parallels one unit apart",
     {kMin, kMin},
     {kMax, kMax - 1},
     {kMin, kMin + 1},
     {kMax, kMax},
     false},
    {"far end touching", {kMin, 0}, {kMax, 0}, {kMax, 0}, {kMax, kMax}, true},
};

class SegmentsCrossTest : public ::testing::TestWithParam<TCrossCase> {};

TEST_P(SegmentsCrossTest, TouchingCountsAndCollinearNever) {
    const TCrossCase& c = GetParam();
    EXPECT_EQ(SegmentsCross(c.a, c.b, c.c, c.d), c.crosses) << c.name;
    // Neither the direction of the segments nor their order may change the answer. This catches an
    // end point test that is made for one segment or one end only.
    EXPECT_EQ(SegmentsCross(c.b, c.a, c.d, c.c), c.crosses) << c.name << ", reversed";
    EXPECT_EQ(SegmentsCross(c.c, c.d, c.a, c.b), c.crosses) << c.name << ", swapped";
}

INSTANTIATE_TEST_SUITE_P(Segments, SegmentsCrossTest, ::testing::ValuesIn(kCrossCases));

TEST(OrientationTest, SignIsExactForTheWholeCoordinateRange) {
    // The cross product is 10 * 5 - 0 * 5 = 50, of which only the sign is returned. The mirrored
    // point below gives -50 and so -1.
    EXPECT_EQ(Orientation({0, 0}, {10, 0}, {5, 5}), 1);
    EXPECT_EQ(Orientation({0, 0}, {10, 0}, {5, -5}), -1);
    EXPECT_EQ(Orientation({0, 0}, {10, 0}, {20, 0}), 0);
    // One unit off a line across the whole range: a rounded or wrapped product loses it.
    EXPECT_EQ(Orientation({kMin, kMin}, {kMax, kMax}, {kMax - 1, kMax}), 1);
    // With D = 2^32 - 1 the cross product is D * (D - 1) - D * D = -D: two products close to 2^64
    // whose difference is small beside them.
    EXPECT_EQ(Orientation({kMin, kMin}, {kMax, kMax}, {kMax, kMax - 1}), -1);
    EXPECT_EQ(Orientation({kMin, kMin}, {kMax, kMax}, {0, 0}), 0);
}

// The first corner is not repeated at the end, so the edge from (0, 10) back to (0, 0) is implied
// and has to be tested as well.
const TPolygon kSquare = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};

struct TPolygonCrossCase {
    const char* name;
    TPoint a, b;
    bool crosses;
};

// Names the case in test listings.
void PrintTo(const TPolygonCrossCase& c, std::ostream* out) {
    *out << c.name;
}

// Only the outline counts, so a segment wholly inside crosses nothing. The one along the top edge
// is collinear with it and stops at x = 2 and x = 8, short of the side edges, so it touches
// neither of them.
const TPolygonCrossCase kPolygonCrossCases[] = {
    {"inside", {2, 2}, {8, 8}, false},
    {"outside", {20, 0}, {20, 10}, false},
    {"through two edges", {-5, 5}, {15, 5}, true},
    {"only the closing edge", {-5, 5}, {5, 5}, true},
    {"ending on an edge", {5, 5}, {10, 5}, true},
    {"ending on a corner", {5, 5}, {10, 10}, true},
    {"along an edge", {2, 0}, {8, 0}, false},
};

class SegmentCrossesPolygonTest : public ::testing::TestWithParam<TPolygonCrossCase> {};

TEST_P(SegmentCrossesPolygonTest, TestsEveryEdgeOfTheClosedPolygon) {
    const TPolygonCrossCase& c = GetParam();
    EXPECT_EQ(SegmentCrossesPolygon(c.a, c.b, kSquare), c.crosses) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Square, SegmentCrossesPolygonTest,
                         ::testing::ValuesIn(kPolygonCrossCases));

TEST(SegmentCrossesPolygonsTest, AnyPolygonOfTheListBlocks) {
    TPolygonList list;
    EXPECT_FALSE(SegmentCrossesPolygons({0, 0}, {100, 100}, list));
    // A polygon without corners has no edges and must not block, nor stop the search through the
    // list.
    list.Add({});
    EXPECT_FALSE(SegmentCrossesPolygons({0, 0}, {100, 100}, list));
    list.Add(kSquare);
    list.Add({{50, 0}, {60, 0}, {60, 100}});
    // The square ends at y = 10 and is missed. On row 50 the triangle spans x = 55 to 60, so the
    // second polygon alone blocks this segment, while the next one stops at x = 40 before reaching
    // it.
    EXPECT_TRUE(SegmentCrossesPolygons({20, 50}, {70, 50}, list));
    EXPECT_FALSE(SegmentCrossesPolygons({20, 50}, {40, 50}, list));
}

}  // namespace
