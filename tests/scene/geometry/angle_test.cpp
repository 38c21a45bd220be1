#include <gtest/gtest.h>

#include <ostream>
#include "scene/geometry/angle.h"

namespace {

struct TAngleCase {
    float dx;
    float dy;
    int degrees;
};

// Names the case in test listings.
void PrintTo(const TAngleCase& c, std::ostream* out) {
    *out << "(" << c.dx << ", " << c.dy << ")";
}

// Right is 360 and 0 occurs only just above it; exact diagonals fall one degree short.
constexpr TAngleCase kAngleCases[] = {
    {0, 0, 270},        {0, -5, 90},          {0, 5, 270},      {1, 0, 360},     {-1, 0, 180},
    {1, -1, 44},        {-1, -1, 136},        {-1, 1, 224},     {1, 1, 316},     {2, -1, 26},
    {1000, -1, 0},      {1000, 1, 360},       {-1000, -1, 180}, {-1000, 1, 180}, {1, -1000, 89},
    {3.5f, -2.25f, 32}, {1e-30f, 1e30f, 271},
};

class AngleTest : public ::testing::TestWithParam<TAngleCase> {};

TEST_P(AngleTest, GivesTheEngineDegrees) {
    const TAngleCase& c = GetParam();
    EXPECT_EQ(Angle(c.dx, c.dy), c.degrees) << "(" << c.dx << ", " << c.dy << ")";
}

INSTANTIATE_TEST_SUITE_P(Directions, AngleTest, ::testing::ValuesIn(kAngleCases));

}  // namespace
