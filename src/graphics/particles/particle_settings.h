#pragma once

#include <array>
#include <string>

#include "graphics/particles/particle_vector.h"

// What one emitter's data says about the particles it makes: how many, how they look over
// their life and what force moves them.
struct TParticleSettings {
    static constexpr int kCurveLength = 100;
    static constexpr int kStageCount = 4;
    // A tile row or column narrower than a texel of the largest page says nothing.
    static constexpr int kMaxTiles = 256;

    // Sizes, speeds, forces and size curve values beyond this only overflow the particles'
    // geometry: a particle this large or fast already fills any view.
    static constexpr float kMaxMagnitude = 1.0e6f;

    using TCurve = std::array<float, kCurveLength>;

    enum TMaterialMode : int { eMaterialNormal = 0, eMaterialAdditive = 1, eMaterialScreen = 2 };
    enum TForceType : int { eForceConstant = 0, eForceByDistance = 1, eForceRadial = 2 };

    int tilesX = 1;
    int tilesY = 1;
    // -1 for every tile of the texture.
    int maxTile = -1;
    int materialMode = eMaterialNormal;
    // Particles made per step; the fraction carries over to the next.
    float rate = 10.0f;
    float minSize = 0.03f;
    float maxSize = 0.3f;
    float minSpeed = 1.0f;
    float maxSpeed = 1.0f;
    // In steps.
    int minLife = 10000;
    int maxLife = 10000;
    int minColor = 0xFFFFFF;
    int maxColor = 0xFFFFFF;
    int activeStages = 1;
    std::array<int, kStageCount> stageColors{0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF};
    std::array<TCurve, kStageCount> colorCurves{};
    TCurve sizeCurve = Filled(1.0f);
    TCurve tileCurve{};
    int forceType = eForceConstant;
    TParticleVector forcePosition;
    TParticleVector force{0.0f, -1.0f, 0.0f};
    float forceStrength = 0.0f;
    // How much of its velocity a particle keeps each step, against the force.
    float forceBlend = 0.999f;

    static TCurve Filled(float value);
    // Brings values that would divide by zero, index past the curves, allocate without bound
    // or overflow the geometry into their range, with a warning naming the emitter for each.
    void MakeSane(const std::string& emitter);
    // The highest tile index the particles use.
    int EffectiveMaxTile() const;
};
