#include "scene/geometry/segments.h"

#include <algorithm>
#include <cstdint>

int Orientation(const TPoint& a, const TPoint& b, const TPoint& c) {
    // Differences of 32-bit coordinates need 33 bits and their products 66.
    __int128 v = __int128(int64_t(b.y) - a.y) * (int64_t(c.x) - a.x) -
                 __int128(int64_t(c.y) - a.y) * (int64_t(b.x) - a.x);
    if (v < 0)
        return 1;
    return v > 0 ? -1 : 0;
}

namespace {

// Segments that meet share a point, so their bounding boxes overlap: a cheap way to rule most
// pairs out before the exact test.
bool BoxesOverlap(const TPoint& a, const TPoint& b, const TPoint& c, const TPoint& d) {
    return std::max(a.x, b.x) >= std::min(c.x, d.x) && std::max(c.x, d.x) >= std::min(a.x, b.x) &&
           std::max(a.y, b.y) >= std::min(c.y, d.y) && std::max(c.y, d.y) >= std::min(a.y, b.y);
}

}  // namespace

bool SegmentsCross(const TPoint& a, const TPoint& b, const TPoint& c, const TPoint& d) {
    return BoxesOverlap(a, b, c, d) && Orientation(a, b, c) != Orientation(a, b, d) &&
           Orientation(c, d, a) != Orientation(c, d, b);
}

bool SegmentCrossesPolygon(const TPoint& a, const TPoint& b, const TPolygon& polygon) {
    if (polygon.empty())
        return false;
    const TPoint* previous = &polygon.back();
    for (const TPoint& corner : polygon) {
        if (SegmentsCross(a, b, corner, *previous))
            return true;
        previous = &corner;
    }
    return false;
}

bool SegmentCrossesPolygons(const TPoint& a, const TPoint& b, const TPolygonList& polygons) {
    for (const TPolygon& polygon : polygons) {
        if (SegmentCrossesPolygon(a, b, polygon))
            return true;
    }
    return false;
}
