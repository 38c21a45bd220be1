/*
 * Fills new particles and particle containers with their first values. A particle's values are
 * written in four groups: emitter, life, curves and force. The curve group gives each of the six
 * blend curves a full array of values and a control-point array of the same length, so both kinds
 * of array can be indexed by the same percent step.
 */
#include <vector>

#include "model/core/quorvellan_object.h"
#include "model/schema/game_schema_names.h"
#include "model/schema/new_object_defaults.h"

namespace {

// Curves and control points have one entry per percent of a particle's life.
constexpr size_t kCurveLength = 100;

// Control points mark the curve's two ends.
std::vector<int32_t> EndControlPoints() {
    // For a length of 100, entries 0 and 99 become 1 and the 98 between them stay 0. The length
    // must not be zero, since front() and back() need an element.
    std::vector<int32_t> points(kCurveLength, 0);
    points.front() = 1;
    points.back() = 1;
    return points;
}

void SetEmitterDefaults(TQuorvellanObject& particle) {
    particle.SetPath(ParticleTexture, "", eWriteSet);
    particle.SetInt(ParticleMaterialMode, 2, eWriteSet);
    particle.SetInt(ParticleTilesX, 1, eWriteSet);
    particle.SetInt(ParticleTilesY, 1, eWriteSet);
    particle.SetInt(ParticleType, 1, eWriteSet);
    particle.SetFloat(ParticleXPos, 0.0f, eWriteSet);
    particle.SetFloat(ParticleYPos, 0.0f, eWriteSet);
    particle.SetInt(ParticleEmitterType, 1, eWriteSet);
    particle.SetFloat(ParticleEmitterWidth, 1.0f, eWriteSet);
    particle.SetFloat(ParticleEmitterHeight, 1.0f, eWriteSet);
    particle.SetFloat(ParticleEmitterDepth, 0.0f, eWriteSet);
    particle.SetInt(ParticleMaxParticles, 250, eWriteSet);
    particle.SetFloat(ParticlePerTime, 1.0f, eWriteSet);
    particle.SetInt(ParticlePhiX, 22, eWriteSet);
    particle.SetInt(ParticlePhiY, 22, eWriteSet);
}

void SetLifeDefaults(TQuorvellanObject& particle) {
    particle.SetFloat(ParticleMinSize, 0.03f, eWriteSet);
    particle.SetFloat(ParticleMaxSize, 0.3f, eWriteSet);
    particle.SetFloat(ParticleMinVelocity, 0.01f, eWriteSet);
    particle.SetFloat(ParticleMaxVelocity, 0.02f, eWriteSet);
    // Both bounds are 60, so the life range has no spread, unlike size, velocity and colour, whose
    // bounds differ.
    particle.SetInt(ParticleMinLife, 60, eWriteSet);
    particle.SetInt(ParticleMaxLife, 60, eWriteSet);
    particle.SetInt(ParticleMinColor, 0x7F7F7F, eWriteSet);
    particle.SetInt(ParticleMaxColor, 0xFFFFFF, eWriteSet);
    particle.SetInt(ParticleRotationX, 0, eWriteSet);
    particle.SetInt(ParticleRotationZ, 0, eWriteSet);
    particle.SetInt(ParticleActiveStages, 1, eWriteSet);
}

void SetCurveDefaults(TQuorvellanObject& particle) {
    for (int field :
         {ParticleBlendColor0, ParticleBlendColor1, ParticleBlendColor2, ParticleBlendColor3}) {
        particle.SetInt(field, 0, eWriteSet);
    }
    // One array serves the four colour curves and the tiles curve, all flat at zero.
    const std::vector<float> zeros(kCurveLength, 0.0f);
    for (int field : {ParticleBlendColorCurve0, ParticleBlendColorCurve1, ParticleBlendColorCurve2,
                      ParticleBlendColorCurve3, ParticleBlendTilesCurve}) {
        particle.SetFloats(field, zeros, eWriteSet);
    }
    // The size curve is flat at 1 and not at 0 like the others, so it cannot share their array.
    particle.SetFloats(ParticleBlendSizeCurve, std::vector<float>(kCurveLength, 1.0f), eWriteSet);
    // There is one control-point array for each of the six curves. All curves start flat, so the
    // same two end marks fit every one of them.
    const std::vector<int32_t> points = EndControlPoints();
    for (int field : {ParticleColorControlPoints0, ParticleColorControlPoints1,
                      ParticleColorControlPoints2, ParticleColorControlPoints3,
                      ParticleSizeControlPoints, ParticleBlendTilesControlPoints}) {
        particle.SetInts(field, points, eWriteSet);
    }
}

void SetForceDefaults(TQuorvellanObject& particle) {
    particle.SetInt(ParticleForceType, 0, eWriteSet);
    particle.SetFloat(ParticleForceStrength, 0.0f, eWriteSet);
    particle.SetInt(ParticleForceRotationX, 0, eWriteSet);
    particle.SetInt(ParticleForceRotationZ, 0, eWriteSet);
    for (int field : {ParticleForceXPos, ParticleForceYPos, ParticleForceZPos}) {
        particle.SetFloat(field, 0.0f, eWriteSet);
    }
    particle.SetFloat(ParticleForceBlend, 0.999f, eWriteSet);
    particle.SetInt(ParticleBlendMaxTile, -1, eWriteSet);
}

}  // namespace

// The groups write different fields and read none, so their order does not matter.
void SetNewParticleDefaults(TQuorvellanObject& particle) {
    SetEmitterDefaults(particle);
    SetLifeDefaults(particle);
    SetCurveDefaults(particle);
    SetForceDefaults(particle);
}

void SetNewParticleContainerDefaults(TQuorvellanObject& container) {
    container.SetInt(ParticleContainerLeadTime, 0, eWriteSet);
    container.SetFloat(ParticleContainerCameraZPosition, -3.0f, eWriteSet);
    // The division is done in float and gives about 0.667; with integer operands it would be 0.
    container.SetFloat(ParticleContainerCameraZoom, 2.0f / 3.0f, eWriteSet);
}
