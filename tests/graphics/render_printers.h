/*
 * GoogleTest picks up these PrintTo overloads by argument-dependent lookup when an assertion
 * fails, so they must stay in the namespace of the types they print; inline lets several test
 * files include them.
 */
#pragma once

#include <ostream>

#include "graphics/renderer/render_geometry.h"

// Readable failure messages for the renderer's geometry.
inline void PrintTo(const TRect& rect, std::ostream* out) {
    *out << "{" << rect.x << ", " << rect.y << ", " << rect.width << ", " << rect.height << "}";
}
inline void PrintTo(const TPoint& point, std::ostream* out) {
    *out << "(" << point.x << ", " << point.y << ")";
}
inline void PrintTo(const TRenderPointF& point, std::ostream* out) {
    *out << "(" << point.x << ", " << point.y << ")";
}
inline void PrintTo(const TRenderSize& size, std::ostream* out) {
    *out << size.width << "x" << size.height;
}
