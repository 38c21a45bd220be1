#pragma once

#include "base/geometry.h"

// Sizes and exact positions of the renderer and the paint controls, beside the shared
// points and rectangles ({x, y, width, height}) of base/geometry.h.

struct TRenderPointF {
    double x = 0.0;
    double y = 0.0;
    bool operator==(const TRenderPointF&) const = default;
};

struct TRenderSize {
    int width = 0;
    int height = 0;
    bool operator==(const TRenderSize&) const = default;
};

// Splits a point list into several polylines or polygons.
inline constexpr TPoint kPolygonSeparator{-10000, -10000};
