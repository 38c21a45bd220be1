#pragma once

#include <cstdint>

// The point and rectangle values of the object database and its files, in game pixels.
struct TPoint {
    int32_t x = 0;
    int32_t y = 0;

    bool operator==(const TPoint&) const = default;
};

struct TRect {
    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;

    bool operator==(const TRect&) const = default;
};
