/*
 * Checks an emitter's numbers once so that the code that steps particles can divide, index and
 * multiply without checks of its own. MakeSane changes the settings in place and logs what it
 * replaces. The tile counts it bounds are what EffectiveMaxTile relies on to find the last tile.
 */
#include "graphics/particles/particle_settings.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "base/log.h"

namespace {

// A value in range returns early, so the log names only what was really changed.
void ClampInt(int& value, int low, int high, const char* what, const std::string& emitter) {
    const int clamped = std::clamp(value, low, high);
    if (clamped == value) return;
    LogWarning("Particle emitter '%s': %s %d is out of range, using %d", emitter, what, value,
               clamped);
    value = clamped;
}

bool IsFinite(float value) { return std::isfinite(value); }

bool IsModest(float value) { return std::fabs(value) <= TParticleSettings::kMaxMagnitude; }

// A NaN would pass through the clamp unchanged, so callers deal with non-finite numbers first.
float Modest(float value) {
    return std::clamp(value, -TParticleSettings::kMaxMagnitude, TParticleSettings::kMaxMagnitude);
}

}  // namespace

TParticleSettings::TCurve TParticleSettings::Filled(float value) {
    TCurve curve;
    curve.fill(value);
    return curve;
}

// With 4 x 2 tiles the last index is 7: a maxTile of -1 or 9 gives 7, while 3 stays 3.
int TParticleSettings::EffectiveMaxTile() const {
    const int last = tilesX * tilesY - 1;
    return (maxTile == -1 || maxTile > last) ? last : maxTile;
}

// Order matters in two places: the minimum life is settled before the maximum, and non-finite
// numbers are replaced before sizes are compared.
void TParticleSettings::MakeSane(const std::string& emitter) {
    ClampInt(tilesX, 1, kMaxTiles, "tiles across", emitter);
    ClampInt(tilesY, 1, kMaxTiles, "tiles down", emitter);
    ClampInt(maxTile, -1, kMaxTiles * kMaxTiles, "maximum tile", emitter);
    // The stage count indexes the stage colours and curves, so it may not pass kStageCount.
    ClampInt(activeStages, 0, kStageCount, "colour stage count", emitter);
    ClampInt(minLife, 1, 0x7FFFFFFF, "minimum life", emitter);
    // The lower limit is the minimum life just made valid: lives of 500 and 100 become 500 and
    // 500. This also keeps the range for the random life from being negative.
    ClampInt(maxLife, minLife, 0x7FFFFFFF, "maximum life", emitter);
    if (!IsFinite(rate) || rate < 0.0f) {
        LogWarning("Particle emitter '%s': emission rate %f is invalid, using 0", emitter, rate);
        rate = 0.0f;
    }
    // Above 1 the velocity would grow every step without bound.
    if (!IsFinite(forceBlend) || forceBlend < 0.0f || forceBlend > 1.0f) {
        // A blend that is no finite number becomes 1, which keeps the velocity whole and gives the
        // force no share.
        const float clamped = IsFinite(forceBlend) ? std::clamp(forceBlend, 0.0f, 1.0f) : 1.0f;
        LogWarning("Particle emitter '%s': force blend %f is out of range, using %f", emitter,
                   forceBlend, clamped);
        forceBlend = clamped;
    }
    // Pointers let one loop correct the fields in place, each paired with its name for the log.
    const std::array<std::pair<float*, const char*>, 11> numbers{{
        {&minSize, "minimum size"}, {&maxSize, "maximum size"}, {&minSpeed, "minimum speed"},
        {&maxSpeed, "maximum speed"}, {&forceStrength, "force strength"}, {&force.x, "force"},
        {&force.y, "force"}, {&force.z, "force"}, {&forcePosition.x, "force position"},
        {&forcePosition.y, "force position"}, {&forcePosition.z, "force position"}}};
    for (const auto& [number, what] : numbers) {
        if (!IsFinite(*number)) {
            LogWarning("Particle emitter '%s': a number is invalid, it becomes 0", emitter);
            *number = 0.0f;
        } else if (!IsModest(*number)) {
            LogWarning("Particle emitter '%s': %s %g is out of range, using %g", emitter, what,
                       *number, Modest(*number));
            *number = Modest(*number);
        }
    }
    // The colour curves are listed by hand: a larger kStageCount needs more entries here, or the
    // array would end in null pointers that the loop follows.
    std::array<TCurve*, kStageCount + 2> curves{&colorCurves[0], &colorCurves[1], &colorCurves[2],
                                                &colorCurves[3], &sizeCurve, &tileCurve};
    for (TCurve* curve : curves) {
        if (std::all_of(curve->begin(), curve->end(), IsFinite)) continue;
        // One warning covers the whole curve, however many of its entries are replaced.
        LogWarning("Particle emitter '%s': a curve holds invalid numbers, they become 0", emitter);
        for (float& value : *curve) {
            if (!IsFinite(value)) value = 0.0f;
        }
    }
    // The colour and tile curves are cut where they are used; the size curve scales sizes.
    if (!std::all_of(sizeCurve.begin(), sizeCurve.end(), IsModest)) {
        LogWarning("Particle emitter '%s': the size curve holds numbers out of range, they "
                   "become %g at most", emitter, kMaxMagnitude);
        // The values are all finite by now, so the clamp brings each of them into range.
        for (float& value : sizeCurve) value = Modest(value);
    }
}
