/*
 * Fills the toon ramp with equal grey bands, leaving the rest white.
 */
#include "graphics/models/toon_ramp.h"

#include <algorithm>

std::vector<float> MakeToonRamp(int nuances) {
    std::vector<float> ramp(kToonRampTexels, 1.0f);
    if (nuances < 2) return ramp;
    nuances = std::min(nuances, kMaxToonNuances);
    // Rounded down: three nuances get 21 texels each, and texels from 63 on keep their initial
    // white.
    const int width = kMaxToonNuances / nuances;
    for (int i = 0; i < nuances; ++i) {
        const float grey = float(i) / float(nuances - 1);
        for (int x = i * width; x < (i + 1) * width && x < kToonRampTexels; ++x) ramp[x] = grey;
    }
    return ramp;
}
