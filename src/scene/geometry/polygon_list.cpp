/*
 * Cuts a flat point list into polygons at the separators and measures the rectangle around all
 * their corners. Both work in one pass and keep stored order.
 */
#include "scene/geometry/polygon_list.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "graphics/renderer/render_geometry.h"

bool SplitPolygons(const std::vector<TPoint>& points, TPolygonList& output) {
    output.Clear();
    bool valid = true;
    bool newPolygonDue = true;
    size_t corners = 0;
    for (const TPoint& point : points) {
        if (point == kPolygonSeparator) {
            if (corners == 1 || corners == 2)
                valid = false;
            newPolygonDue = true;
            corners = 0;
            continue;
        }
        if (newPolygonDue) {
            // A polygon begins at its first corner, not at the separator, so no empty one is
            // stored.
            output.Add(TPolygon{point});
            newPolygonDue = false;
        } else {
            output[output.Count() - 1].push_back(point);
        }
        ++corners;
    }
    // No separator need follow the last polygon, so its corner count is tested here.
    return valid && corners != 1 && corners != 2;
}

namespace {

// Counts both ends: 2 to 5 gives 4. The difference of two 32-bit values can overflow, hence 64
// bits before the cut.
int32_t InclusiveSize(int32_t low, int32_t high) {
    int64_t size = int64_t(high) - low + 1;
    return static_cast<int32_t>(std::min<int64_t>(size, std::numeric_limits<int32_t>::max()));
}

}  // namespace

TRect GetPolygonsRect(const TPolygonList& polygons) {
    bool found = false;
    TPoint low, high;
    for (const TPolygon& polygon : polygons) {
        for (const TPoint& corner : polygon) {
            if (!found) {
                low = high = corner;
                found = true;
            }
            low = {std::min(low.x, corner.x), std::min(low.y, corner.y)};
            high = {std::max(high.x, corner.x), std::max(high.y, corner.y)};
        }
    }
    if (!found)
        return TRect{};
    return TRect{low.x, low.y, InclusiveSize(low.x, high.x), InclusiveSize(low.y, high.y)};
}
