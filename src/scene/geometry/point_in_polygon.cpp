#include "scene/geometry/point_in_polygon.h"

#include <cstddef>
#include <cstdint>

namespace {

// Counts the crossings of the point's row left of, on and right of the point. Sorting them
// and walking from the left, as the rule is put, gives inside exactly when an odd number
// lies left, none on the point and at least one right.
struct TRowCrossings {
    explicit TRowCrossings(const TPoint& point) : x(point.x) {}

    void Add(float crossing, int times) {
        // In double, so that coordinates beyond a float's 24 bits compare exactly.
        double value = crossing;
        if (value < x)
            left += times;
        else if (value == x)
            on += times;
        else
            right += times;
    }
    bool Inside() const { return left % 2 == 1 && on == 0 && right > 0; }

    double x;
    int left = 0;
    int on = 0;
    int right = 0;
};

bool SameSideOfRow(int32_t a, int32_t c, int32_t row) {
    return (a < row && c < row) || (a > row && c > row);
}

}  // namespace

bool PointInPolygon(const TPoint& point, const TPolygon& polygon) {
    size_t count = polygon.size();
    if (count < 3)
        return false;
    TRowCrossings crossings(point);
    for (size_t i = 0; i < count; ++i) {
        const TPoint& a = polygon[i];
        const TPoint& b = polygon[(i + 1) % count];
        const TPoint& c = polygon[(i + 2) % count];
        if (b.y != a.y) {
            float t = float(int64_t(point.y) - a.y) / float(int64_t(b.y) - a.y);
            if (t <= 0 || t > 1)
                continue;
            float x = float(a.x) + t * float(int64_t(b.x) - a.x);
            crossings.Add(x, t == 1 && SameSideOfRow(a.y, c.y, point.y) ? 2 : 1);
        } else if (a.y == point.y) {
            crossings.Add(float(a.x), 1);
        }
    }
    return crossings.Inside();
}

bool PointInPolygons(const TPoint& point, const TPolygonList& polygons) {
    size_t containing = 0;
    for (const TPolygon& polygon : polygons) {
        if (PointInPolygon(point, polygon))
            ++containing;
    }
    return containing % 2 == 1;
}
