#pragma once

#include <vector>

// The grey levels of the toon ramp, one per texel: `nuances` bands of equal width over the
// first half, from black to white, and white above. Fewer than two nuances have no steps
// to make: the ramp is white throughout, so that toon shading shows the plain diffuse light.
std::vector<float> MakeToonRamp(int nuances);

constexpr int kToonRampTexels = 128;
