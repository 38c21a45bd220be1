/*
 * Turns a particle definition into a running emitter. Load copies the settings, the source and the
 * capacity into the base class, makes one step and then simulates the container's lead time.
 * Angles are stored in degrees and converted here, and directions are built by turning the upward
 * axis. Stored values that do not fit, such as an unknown emitter type or an excessive lead time,
 * are replaced or cut short with a warning instead of failing the load.
 */
#include "graphics/particles/g_particle_emitter.h"

#include <algorithm>
#include <vector>

#include "base/log.h"
#include "model/core/quorvellan_object.h"
#include "model/schema/game_schema_names.h"

namespace {

constexpr int kStepMs = 25;
// Ten minutes of steps: a longer lead time only delays the scene.
constexpr int kMaxLeadSteps = 10 * 60 * 1000 / kStepMs;
// Particle steps a lead time may run, a tenth of a second or so: many particles with a
// long lead time would hold up the scene's entry for a minute.
constexpr int64_t kMaxLeadWork = 2'500'000;

float Radians(const TQuorvellanObject& particle, int field) {
    return DegreesToRadians(float(particle.GetInt(field)));
}

// Straight up, turned about x and then about z by the two fields' degrees.
TParticleVector Turned(const TQuorvellanObject& particle, int aboutX, int aboutZ) {
    return RotateZ(RotateX({0.0f, 1.0f, 0.0f}, Radians(particle, aboutX)), Radians(particle, aboutZ));
}

// A stored curve of exactly 100 values, else the default.
void LoadCurve(const TQuorvellanObject& particle, int field, TParticleSettings::TCurve& curve,
               float fallback) {
    std::vector<float> values;
    particle.GetFloats(field, values);
    if (values.size() == curve.size()) {
        std::copy(values.begin(), values.end(), curve.begin());
    } else {
        curve.fill(fallback);
    }
}

}  // namespace

// The order matters. The name comes first because the later steps put it in their warnings.
// Allocate must precede Update, as it makes the room for particles and resets the live count to 0.
void TGParticleEmitter::Load(const TQuorvellanObject& particle) {
    SetName(particle.GetName());
    SetSettings(LoadSettings(particle));
    LoadSource(particle);
    Allocate(particle.GetInt(ParticleMaxParticles), particle.GetInt(ParticleType));
    Update();
    RunLeadTime(particle);
}

void TGParticleEmitter::LoadSource(const TQuorvellanObject& particle) {
    const TParticleVector position{particle.GetFloat(ParticleXPos), particle.GetFloat(ParticleYPos),
                                   0.0f};
    const TParticleVector direction = Turned(particle, ParticleRotationX, ParticleRotationZ);
    const float spreadX = Radians(particle, ParticlePhiX);
    const float spreadY = Radians(particle, ParticlePhiY);
    const int kind = particle.GetInt(ParticleEmitterType);
    if (kind == eSourcePoint) {
        SetPointSource(position, direction, spreadX, spreadY);
    } else if (kind == eSourceBox) {
        // The stored position is the box's centre: x 10 with width 4 spans 8 to 12. A negative
        // size does no harm, since SetBoxSource sorts the corners.
        const TParticleVector half{particle.GetFloat(ParticleEmitterWidth) / 2.0f,
                                   particle.GetFloat(ParticleEmitterHeight) / 2.0f,
                                   particle.GetFloat(ParticleEmitterDepth) / 2.0f};
        SetBoxSource(position - half, position + half, direction, spreadX, spreadY);
    } else {
        LogWarning("Particle emitter '%s': emitter type %d is unknown, particles start at the "
                   "origin", GetName(), kind);
        SetNoSource();
        // SetNoSource leaves the direction alone, unlike the two other sources, so it is set here.
        // The spreads are not passed on and stay as they were.
        SetDirection(direction);
    }
}

// Gathers the values as stored; SetSettings makes them sane afterwards.
TParticleSettings TGParticleEmitter::LoadSettings(const TQuorvellanObject& particle) const {
    TParticleSettings s;
    s.materialMode = particle.GetInt(ParticleMaterialMode);
    s.tilesX = particle.GetInt(ParticleTilesX);
    s.tilesY = particle.GetInt(ParticleTilesY);
    s.rate = particle.GetFloat(ParticlePerTime);
    s.minSize = particle.GetFloat(ParticleMinSize);
    s.maxSize = particle.GetFloat(ParticleMaxSize);
    s.minSpeed = particle.GetFloat(ParticleMinVelocity);
    s.maxSpeed = particle.GetFloat(ParticleMaxVelocity);
    s.minLife = particle.GetInt(ParticleMinLife);
    s.maxLife = particle.GetInt(ParticleMaxLife);
    s.minColor = particle.GetInt(ParticleMinColor);
    s.maxColor = particle.GetInt(ParticleMaxColor);
    s.activeStages = particle.GetInt(ParticleActiveStages);
    const int stageColours[] = {ParticleBlendColor0, ParticleBlendColor1, ParticleBlendColor2,
                                ParticleBlendColor3};
    const int colourCurves[] = {ParticleBlendColorCurve0, ParticleBlendColorCurve1,
                                ParticleBlendColorCurve2, ParticleBlendColorCurve3};
    // Colour and curve are paired by index, so both arrays need kStageCount entries in the same
    // stage order.
    for (size_t k = 0; k < TParticleSettings::kStageCount; ++k) {
        s.stageColors[k] = particle.GetInt(stageColours[k]);
        // A stage without a valid curve gets 0 throughout, whereas the size and tile curves below
        // fall back to 1.
        LoadCurve(particle, colourCurves[k], s.colorCurves[k], 0.0f);
    }
    LoadCurve(particle, ParticleBlendSizeCurve, s.sizeCurve, 1.0f);
    s.maxTile = particle.GetInt(ParticleBlendMaxTile);
    LoadCurve(particle, ParticleBlendTilesCurve, s.tileCurve, 1.0f);
    s.forceType = particle.GetInt(ParticleForceType);
    s.forceStrength = particle.GetFloat(ParticleForceStrength);
    // The minus makes the force point against the turned axis: strength 2 without rotation gives
    // (0, -2, 0), a downward pull.
    s.force = Turned(particle, ParticleForceRotationX, ParticleForceRotationZ) * -s.forceStrength;
    s.forcePosition = {particle.GetFloat(ParticleForceXPos), particle.GetFloat(ParticleForceYPos),
                       particle.GetFloat(ParticleForceZPos)};
    s.forceBlend = particle.GetFloat(ParticleForceBlend);
    return s;
}

void TGParticleEmitter::RunLeadTime(const TQuorvellanObject& particle) {
    // Widened before the multiplication, which could overflow an int. The lead time is in seconds:
    // 3 gives 3000 / 25 = 120 steps.
    const int64_t steps = int64_t(particle.GetParent().GetInt(ParticleContainerLeadTime)) * 1000 /
                          kStepMs;
    // A negative lead time runs no steps; the upper bound is 24000.
    const int64_t bounded = std::clamp<int64_t>(steps, 0, kMaxLeadSteps);
    if (bounded != steps) {
        LogWarning("Particle emitter '%s': lead time of %lld steps is out of range, using %lld",
                   GetName(), (long long)steps, (long long)bounded);
    }
    int64_t work = 0;
    for (int64_t i = 0; i < bounded; ++i) {
        Update();
        // Weighs each step by its live particles, plus one so that an empty step counts too. With
        // 1000 alive a step costs 1001, and the limit ends the run after 2498 steps, about 62
        // seconds of effect. With 100 alive, all 24000 steps fit.
        work += GetLiveCount() + 1;
        // The second condition keeps the warning away when the limit is reached on the last step
        // anyway, as nothing is cut then.
        if (work >= kMaxLeadWork && i + 1 < bounded) {
            LogWarning("Particle emitter '%s': lead time of %lld steps moves too many particles, "
                       "using %lld", GetName(), (long long)bounded, (long long)(i + 1));
            return;
        }
    }
}
