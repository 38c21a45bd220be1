/*
 * Checks PointInPolygon against a table of shapes and points, and PointInPolygons against a list
 * of overlapping squares. The table rows hold the addresses of the polygons defined ahead of them,
 * and each row becomes one parameterised test. The expected values treat a point on an edge or
 * corner as outside. The list test expects a point to be inside when an odd number of polygons
 * contain it.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <vector>

#include "scene/geometry/point_in_polygon.h"

namespace {

const TPolygon kSquare = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
// A square with a notch from below whose tip (10, 10) touches row 10 from beneath.
const TPolygon kNotched = {{0, 0}, {20, 0}, {20, 20}, {10, 10}, {0, 20}};
// An L whose inner corner edge (20, 10)-(10, 10) lies along row 10.
const TPolygon kEll = {{0, 0}, {20, 0}, {20, 10}, {10, 10}, {10, 20}, {0, 20}};
// A diamond whose left and right corners lie on row 5, its top corner on row 0.
const TPolygon kDiamond = {{5, 0}, {10, 5}, {5, 10}, {0, 5}};
constexpr int32_t kFar = 2000000000;
// Each side is 4,000,000,000 units long. The corners fit in 32 bits but their differences do not,
// so the crossing test has to work in a wider type.
const TPolygon kHuge = {{-kFar, -kFar}, {kFar, -kFar}, {kFar, kFar}, {-kFar, kFar}};

struct TContainsCase {
    const char* name;
    // Not owned: points at one of the constants above, which live until the program ends.
    const TPolygon* polygon;
    TPoint point;
    bool inside;
};

// Names the case in test listings.
void PrintTo(const TContainsCase& c, std::ostream* out) {
    *out << c.name;
}

const TContainsCase kContainsCases[] = {
    {"square, middle", &kSquare, {5, 5}, true},
    {"square, left edge", &kSquare, {0, 5}, false},
    {"square, right edge", &kSquare, {10, 5}, false},
    {"square, top edge", &kSquare, {5, 0}, false},
    {"square, bottom edge", &kSquare, {5, 10}, false},
    {"square, outside", &kSquare, {15, 5}, false},
    {"notch, right of the touching tip", &kNotched, {15, 10}, true},
    {"notch, left of the touching tip", &kNotched, {5, 10}, true},
    {"notch, on the tip", &kNotched, {10, 10}, false},
    {"notch, inside the notch", &kNotched, {10, 15}, false},
    {"ell, row along an edge", &kEll, {5, 10}, true},
    {"ell, right of the edge along the row", &kEll, {25, 10}, false},
    {"ell, in the cut-away corner", &kEll, {15, 15}, false},
    {"diamond, row through two corners", &kDiamond, {5, 5}, true},
    {"diamond, beside the top corner", &kDiamond, {3, 0}, false},
    {"huge, middle", &kHuge, {0, 0}, true},
    {"huge, just inside", &kHuge, {kFar - 1, kFar - 1}, true},
    {"huge, outside", &kHuge, {kFar, 2100000000}, false},
};

class PointInPolygonTest : public ::testing::TestWithParam<TContainsCase> {};

TEST_P(PointInPolygonTest, CountsTheCrossingsOfTheRow) {
    const TContainsCase& c = GetParam();
    EXPECT_EQ(PointInPolygon(c.point, *c.polygon), c.inside) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Shapes, PointInPolygonTest, ::testing::ValuesIn(kContainsCases));

TEST(PointInPolygonTest, NeedsThreeCorners) {
    EXPECT_FALSE(PointInPolygon({0, 0}, {}));
    // The point lies on the only segment, so a two-corner list must be refused even where the
    // point touches it.
    EXPECT_FALSE(PointInPolygon({5, 0}, {{0, 0}, {10, 0}}));
    EXPECT_FALSE(PointInPolygon({5, 5}, {{0, 0}, {10, 10}}));
}

TEST(PointInPolygonsTest, OverlapsCutHoles) {
    TPolygonList list;
    EXPECT_FALSE(PointInPolygons({5, 5}, list));
    list.Add(kSquare);
    // Overlaps the first square for x from 5 to 10. So x = 2 is in the first only, x = 7 in both
    // and x = 12 in the second only, which gives true, false, true.
    list.Add({{5, 0}, {15, 0}, {15, 10}, {5, 10}});
    EXPECT_TRUE(PointInPolygons({2, 5}, list));
    EXPECT_FALSE(PointInPolygons({7, 5}, list));
    EXPECT_TRUE(PointInPolygons({12, 5}, list));
    // Lies within the overlap and raises the count at (7, 5) from two to three, so the hole is
    // filled again.
    list.Add({{6, 1}, {9, 1}, {9, 9}, {6, 9}});
    EXPECT_TRUE(PointInPolygons({7, 5}, list));
}

}  // namespace
