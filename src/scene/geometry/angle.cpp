#include "scene/geometry/angle.h"

#include <cmath>

namespace {

// A little below 180 / pi, so that exact diagonals come out one degree short (44, not 45):
// the games' direction ranges are authored against these values.
constexpr double kDegreesPerRadian = 57.29577950560105;

}  // namespace

int Angle(float dx, float dy) {
    if (dx == 0)
        return dy < 0 ? 90 : 270;
    // The quotient is a float; the arc tangent runs in double, which the 44 above needs.
    float ratio = -dy / dx;
    int degrees = static_cast<int>(std::atan(static_cast<double>(ratio)) * kDegreesPerRadian);
    if (dx < 0)
        return degrees + 180;
    return dy < 0 ? degrees : degrees + 360;
}
