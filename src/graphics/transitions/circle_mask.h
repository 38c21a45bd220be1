#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// The circle transitions' mask: 256 x 256 RGBA pixels, opaque black with a transparent disc
// of radius 127 in the middle.
inline constexpr int kCircleMaskSize = 256;
std::vector<uint8_t> MakeCircleMask();
