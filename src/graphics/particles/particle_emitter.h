#pragma once

#include <bit>
#include <cstdint>
#include <string>
#include <vector>

#include "graphics/particles/particle_matrix.h"
#include "graphics/particles/particle_random.h"
#include "graphics/particles/particle_settings.h"
#include "graphics/particles/radix_sorter.h"

// Colours and blend factors are ints kept bit for bit in a record's floats.
inline int ParticleInt(float slot) { return std::bit_cast<int32_t>(slot); }
inline float ParticleIntSlot(int value) { return std::bit_cast<float>(int32_t(value)); }

// One stream of particles: made at a point or in a box with a random direction around the
// emitter's own, moved under a force, coloured, sized and tiled along curves over their life.
// Particles live in one flat array of floats, a record of `GetStride` floats each; a dead
// particle's slot takes the last live one.
class TParticleEmitter {
public:
    enum TSourceKind : int { eSourceNone = 0, eSourcePoint = 1, eSourceBox = 2 };
    enum TRenderType : int { eRenderPlain = 0, eRenderQuads = 1, eRenderLines = 2, eRenderTiles = 3 };
    // Floats of a record: all types start with position, size and colour (an int's bits).
    enum TField : int {
        eX = 0,
        eY = 1,
        eZ = 2,
        eSize = 3,
        eColour = 4,
        // Textured quads.
        eTileColumn = 5,
        eTileRow = 6,
        // Lines.
        ePreviousX = 5,
        ePreviousY = 6,
        ePreviousZ = 7,
        // Blended tiles: the blend factor x 255 in each byte of an int, then two tiles.
        eBlend = 5,
        eFirstColumn = 6,
        eFirstRow = 7,
        eSecondColumn = 8,
        eSecondRow = 9,
    };
    // No game needs more at once; more would only exhaust memory.
    static constexpr int kMaxCapacity = 100000;

    // The generator is shared by the emitters of one system and outlives them.
    explicit TParticleEmitter(TParticleRandom& random);
    virtual ~TParticleEmitter() = default;

    // Room for `capacity` particles drawn as `renderType`, none alive; reseeds the generator.
    // A capacity out of range is clamped, with a warning naming the emitter.
    void Allocate(int capacity, int renderType);
    void FreeParticles();
    // Takes the settings, made sane first.
    void SetSettings(const TParticleSettings& settings);
    const TParticleSettings& GetSettings() const { return m_settings; }

    void SetPointSource(const TParticleVector& position, const TParticleVector& direction,
                        float spreadX, float spreadY);
    // The corners in any order.
    void SetBoxSource(const TParticleVector& corner, const TParticleVector& otherCorner,
                      const TParticleVector& direction, float spreadX, float spreadY);
    // Particles leave along the direction, spread around it.
    void SetDirection(const TParticleVector& direction);
    // The emitter makes no particles of its own place: they start at the origin.
    void SetNoSource();

    // One step of 25 ms: moves, ages and kills the live particles, then makes new ones.
    bool Update();
    // Record offsets of the live particles, nearest (smallest z) first.
    const std::vector<uint32_t>& SortByDepth();

    int GetRenderType() const { return m_renderType; }
    int GetStride() const { return m_stride; }
    int GetCapacity() const { return m_capacity; }
    int GetLiveCount() const { return m_liveCount; }
    int GetSourceKind() const { return m_sourceKind; }
    float GetCarry() const { return m_carry; }
    const TParticleMatrix3& GetEmissionMatrix() const { return m_emission; }
    const float* GetParticles() const { return m_particles.data(); }
    // The depth order of the last step; valid for normal material only.
    const std::vector<uint32_t>& GetDepthOrder() const { return m_sorter.GetRanks(); }
    // The particle's remaining and total life, in steps.
    int GetRemainingLife(int particle) const { return m_states[size_t(particle)].remaining; }
    int GetTotalLife(int particle) const { return m_states[size_t(particle)].total; }
    void SetName(std::string name) { m_name = std::move(name); }
    const std::string& GetName() const { return m_name; }

private:
    struct TState {
        TParticleVector velocity;
        int32_t remaining = 0;
        int32_t total = 0;
        int32_t baseColour = 0;
        float baseSize = 0.0f;
    };

    float* Record(int particle) { return &m_particles[size_t(particle) * size_t(m_stride)]; }
    void Step(int particle, int maxTile);
    void Accelerate(const float* position, TParticleVector& velocity) const;
    void Emit(int maxTile);
    TParticleVector EmissionPosition();
    // The colour of a base colour through the active stages at the curve index.
    int StagedColour(int baseColour, int age) const;
    // Blend factor and the two tiles along the tile curve.
    void SetBlendedTiles(float* record, int age, int maxTile) const;
    void SetTile(float* record, int column, int tile) const;
    void Kill(int particle);

    TParticleRandom& m_random;
    TParticleSettings m_settings;
    std::string m_name;
    int m_sourceKind = eSourceNone;
    TParticleVector m_point{99999.9f, 0.0f, 0.0f};
    TParticleVector m_boxMin;
    TParticleVector m_boxMax;
    TParticleVector m_boxSize;
    TParticleVector m_direction{0.0f, 0.0f, 1.0f};
    float m_spreadX = 0.0f;
    float m_spreadY = 0.0f;
    TParticleMatrix3 m_emission;
    int m_renderType = eRenderQuads;
    int m_stride = 7;
    float m_carry = 0.0f;
    std::vector<float> m_particles;
    std::vector<TState> m_states;
    int m_capacity = 0;
    int m_liveCount = 0;
    TRadixSorter m_sorter;
};
