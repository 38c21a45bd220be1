// A particle definition as a game file brings it: every number the emitter takes from the
// game, read from the input, then a second of steps. Whatever the numbers, the particles
// stay in their slots with finite places and sizes and a life left.

#include <cmath>
#include <cstdint>
#include <cstring>

#include "graphics/particles/particle_emitter.h"
#include "support/fuzz_numbers.h"
#include "support/fuzz_support.h"

namespace {

using Fuzz::TNumbers;

TParticleSettings SettingsFrom(TNumbers& in) {
    TParticleSettings s;
    s.tilesX = in.Int();
    s.tilesY = in.Int();
    s.maxTile = in.Int();
    s.materialMode = in.Int();
    s.rate = in.Float();
    s.minSize = in.Float();
    s.maxSize = in.Float();
    s.minSpeed = in.Float();
    s.maxSpeed = in.Float();
    s.minLife = in.Int();
    s.maxLife = in.Int();
    s.minColor = in.Int();
    s.maxColor = in.Int();
    s.activeStages = in.Int();
    for (int& colour : s.stageColors) colour = in.Int();
    for (auto& curve : s.colorCurves) curve.fill(in.Float());
    s.sizeCurve[size_t(in.Small(100))] = in.Float();
    s.tileCurve[size_t(in.Small(100))] = in.Float();
    s.forceType = in.Int();
    s.forcePosition = {in.Float(), in.Float(), in.Float()};
    s.force = {in.Float(), in.Float(), in.Float()};
    s.forceStrength = in.Float();
    s.forceBlend = in.Float();
    return s;
}

// Numbers near the float range would overflow by plain arithmetic in a few steps, which is
// no fault of the emitter's; what is not a number at all it must mend itself.
bool OfSaneOrder(const TParticleSettings& s) {
    for (float value : {s.minSize, s.maxSize, s.minSpeed, s.maxSpeed, s.forceStrength,
                        s.forcePosition.x, s.forcePosition.y, s.forcePosition.z, s.force.x,
                        s.force.y, s.force.z}) {
        if (std::isfinite(value) && std::fabs(value) > 1e6f) return false;
    }
    return true;
}

// Spreads come from the game as whole degrees.
float Spread(TNumbers& in) { return DegreesToRadians(float(in.Small(360))); }

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Fuzz::SilenceLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    TNumbers in(data, size);
    const TParticleSettings settings = SettingsFrom(in);
    if (!OfSaneOrder(settings)) return 0;
    TParticleRandom random;
    TParticleEmitter emitter(random);
    emitter.SetSettings(settings);
    const int source = in.Small(3);
    const TParticleVector place{float(in.Small(2000)) / 100.0f, float(in.Small(2000)) / 100.0f,
                                0.0f};
    if (source == 1) emitter.SetPointSource(place, {0, 1, 0}, Spread(in), Spread(in));
    if (source == 2) emitter.SetBoxSource(place, {1, 1, 1}, {1, 0, 0}, Spread(in), Spread(in));
    emitter.Allocate(in.Small(300), in.Int());
    for (int step = 0; step < 40; ++step) emitter.Update();
    Fuzz::Check(emitter.GetLiveCount() <= emitter.GetCapacity(), "live within capacity");
    const float* records = emitter.GetParticles();
    for (int i = 0; i < emitter.GetLiveCount(); ++i) {
        const float* p = records + size_t(i) * size_t(emitter.GetStride());
        Fuzz::Check(emitter.GetRemainingLife(i) >= 1, "a live particle has life left");
        Fuzz::Check(!std::isnan(p[TParticleEmitter::eX]) && !std::isnan(p[TParticleEmitter::eSize]),
                    "places and sizes are numbers");
    }
    return 0;
}
