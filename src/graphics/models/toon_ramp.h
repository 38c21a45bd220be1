#pragma once

#include <vector>

constexpr int kToonRampTexels = 128;
// The bands fill the first half of the ramp, one texel wide at the most.
constexpr int kMaxToonNuances = kToonRampTexels / 2;

// The grey levels of the toon ramp, one per texel: `nuances` bands of equal width over the
// first half, from black to white, and white above. Fewer than two nuances have no steps
// to make: the ramp is white throughout, so that toon shading shows the plain diffuse light.
// More than the ramp can show give one band per texel.
std::vector<float> MakeToonRamp(int nuances);
