#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>

// Game data computes in 32-bit integers; sums and products that leave that range stop at its
// ends instead of wrapping.
inline int32_t SaturateToInt32(int64_t value) {
    return static_cast<int32_t>(std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}
