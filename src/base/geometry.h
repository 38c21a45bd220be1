#pragma once

#include <cstdint>

// A point in game pixels.
struct TPoint {
    int32_t x = 0;
    int32_t y = 0;

    bool operator==(const TPoint&) const = default;
};

// A rectangle as position and size; right and bottom are x + width and y + height
// (exclusive).
struct TRect {
    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;

    bool operator==(const TRect&) const = default;
};
