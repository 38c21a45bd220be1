#pragma once

// Points, sizes and rectangles of the renderer and the paint controls, in pixels.

struct TRenderPoint {
    int x = 0;
    int y = 0;
    bool operator==(const TRenderPoint&) const = default;
};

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

// {x, y, width, height}
struct TRenderRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool operator==(const TRenderRect&) const = default;
};

// Splits a point list into several polylines or polygons.
inline constexpr TRenderPoint kPolygonSeparator{-10000, -10000};
