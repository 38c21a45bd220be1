#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "base/geometry.h"

// Game data computes in 32-bit integers; sums and products that leave that range stop at its
// ends instead of wrapping. Whatever numbers a game file holds, positions, sizes and counts
// derived from them stay defined.
inline int32_t SaturateToInt32(int64_t value) {
    return static_cast<int32_t>(std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}

// Truncated towards zero as a cast would, but a value beyond the range stops at its end and
// NaN gives 0: a plain cast of either is undefined.
inline int32_t TruncateToInt32(double value) {
    if (std::isnan(value)) return 0;
    constexpr double kMin = std::numeric_limits<int32_t>::min();
    constexpr double kMax = std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(std::clamp(std::trunc(value), kMin, kMax));
}

inline int32_t SaturatedAdd(int32_t a, int32_t b) { return SaturateToInt32(int64_t{a} + b); }
inline int32_t SaturatedSub(int32_t a, int32_t b) { return SaturateToInt32(int64_t{a} - b); }

// A rectangle whose corners are saturated, its size cut so that right and bottom fit too:
// code that adds position and size of a drawn rectangle stays defined.
inline TRect SaturatedRect(int64_t x, int64_t y, int64_t width, int64_t height) {
    const int32_t left = SaturateToInt32(x);
    const int32_t top = SaturateToInt32(y);
    const int64_t right = SaturateToInt32(left + std::clamp<int64_t>(width, INT32_MIN, INT32_MAX));
    const int64_t bottom = SaturateToInt32(top + std::clamp<int64_t>(height, INT32_MIN, INT32_MAX));
    return {left, top, int32_t(right - left), int32_t(bottom - top)};
}
