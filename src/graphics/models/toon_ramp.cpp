#include "graphics/models/toon_ramp.h"

namespace {

constexpr int kRampSteps = 64;

}  // namespace

std::vector<float> MakeToonRamp(int nuances) {
    std::vector<float> ramp(kToonRampTexels, 1.0f);
    if (nuances < 2) return ramp;
    const int width = kRampSteps / nuances;
    for (int i = 0; i < nuances; ++i) {
        const float grey = float(i) / float(nuances - 1);
        for (int x = i * width; x < (i + 1) * width && x < kToonRampTexels; ++x) ramp[x] = grey;
    }
    return ramp;
}
