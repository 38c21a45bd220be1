/*
 * Manages an emitter's particle storage, its source and the rotation that aims new particles.
 * Allocate fixes the record layout from the render type and sizes two parallel arrays, the float
 * records and the states, to the same capacity. Point and box sources both pass through
 * SetDirection, which keeps the emission matrix in step with the direction. Sorting works on the z
 * values inside the records, so it relies on the stride set by Allocate.
 */
#include "graphics/particles/particle_emitter.h"

#include <algorithm>
#include <cmath>

#include "base/log.h"

namespace {

// Position, size and colour take 5 floats. Quads add a tile's column and row, lines a previous
// position, and tiles a blend factor and two tiles, for 7, 8 and 10.
int StrideOf(int renderType) {
    switch (renderType) {
    case TParticleEmitter::eRenderPlain: return 5;
    case TParticleEmitter::eRenderLines: return 8;
    case TParticleEmitter::eRenderTiles: return 10;
    default: return 7;
    }
}

// The angle whose cosine is a / length, or 0 when the length is 0.
float AngleOf(float a, float length) {
    if (length == 0.0f) return 0.0f;
    // Rounding can push the ratio slightly past 1, where acos would return NaN.
    return std::acos(std::clamp(a / length, -1.0f, 1.0f));
}

}  // namespace

TParticleEmitter::TParticleEmitter(TParticleRandom& random) : m_random(random) {}

void TParticleEmitter::Allocate(int capacity, int renderType) {
    FreeParticles();
    if (renderType < eRenderPlain || renderType > eRenderTiles) {
        LogWarning("Particle emitter '%s': particle type %d is unknown, using %d", m_name,
                   renderType, int(eRenderQuads));
        renderType = eRenderQuads;
    }
    // Clamped before the conversions to size_t below, where a negative count would become a huge
    // one.
    const int clamped = std::clamp(capacity, 0, kMaxCapacity);
    if (clamped != capacity) {
        LogWarning("Particle emitter '%s': maximum particle count %d is out of range, using %d",
                   m_name, capacity, clamped);
    }
    m_renderType = renderType;
    m_stride = StrideOf(renderType);
    m_capacity = clamped;
    // Zeroed: nothing of a particle is ever read before it was written.
    m_particles.assign(size_t(m_capacity) * size_t(m_stride), 0.0f);
    m_states.assign(size_t(m_capacity), TState());
    m_liveCount = 0;
    // The generator is shared, so this also changes the numbers that other emitters on it draw
    // next.
    m_random.SeedFromClock();
}

void TParticleEmitter::FreeParticles() {
    m_particles.clear();
    // clear alone keeps the capacity; this asks the vector to give the memory back.
    m_particles.shrink_to_fit();
    m_states.clear();
    m_states.shrink_to_fit();
    m_capacity = 0;
    m_liveCount = 0;
}

void TParticleEmitter::SetSettings(const TParticleSettings& settings) {
    m_settings = settings;
    // Warnings carry the name, so it should be set before the settings.
    m_settings.MakeSane(m_name);
}

void TParticleEmitter::SetPointSource(const TParticleVector& position,
                                      const TParticleVector& direction, float spreadX,
                                      float spreadY) {
    m_sourceKind = eSourcePoint;
    m_point = position;
    m_spreadX = spreadX;
    m_spreadY = spreadY;
    SetDirection(direction);
}

void TParticleEmitter::SetBoxSource(const TParticleVector& corner,
                                    const TParticleVector& otherCorner,
                                    const TParticleVector& direction, float spreadX,
                                    float spreadY) {
    m_sourceKind = eSourceBox;
    // Sorted per axis, so that m_boxSize has no negative component.
    m_boxMin = {std::min(corner.x, otherCorner.x), std::min(corner.y, otherCorner.y),
                std::min(corner.z, otherCorner.z)};
    m_boxMax = {std::max(corner.x, otherCorner.x), std::max(corner.y, otherCorner.y),
                std::max(corner.z, otherCorner.z)};
    m_boxSize = m_boxMax - m_boxMin;
    m_spreadX = spreadX;
    m_spreadY = spreadY;
    SetDirection(direction);
}

void TParticleEmitter::SetNoSource() { m_sourceKind = eSourceNone; }

// The rotation that carries the direction onto +z, first about y into the y-z plane, then
// about x; transposed, it carries +z onto the direction.
void TParticleEmitter::SetDirection(const TParticleVector& direction) {
    m_direction = direction;
    float ay = AngleOf(direction.z, std::hypot(direction.x, direction.z));
    // acos yields only 0 to pi, so the side comes from the sign of x. For (0, 1, 0) the angle
    // about y is 0 and the one about x becomes -90 degrees. A zero direction gives two zero angles
    // and thus no rotation.
    if (direction.x <= 0.0f) ay = -ay;
    const TParticleMatrix3 aboutY = TParticleMatrix3::RotationY(ay);
    const TParticleVector inPlane = aboutY * direction;
    float ax = AngleOf(inPlane.z, std::hypot(inPlane.y, inPlane.z));
    if (inPlane.y > 0.0f) ax = -ax;
    // The transpose of a rotation is its inverse, which saves a matrix inversion.
    m_emission = (TParticleMatrix3::RotationX(ax) * aboutY).Transposed();
}

// An emitter without room has no array to point into.
const std::vector<uint32_t>& TParticleEmitter::SortByDepth() {
    if (m_liveCount > 0) {
        m_sorter.CheckResize(m_capacity, m_liveCount, m_stride);
        // Starts at the first record's z; the stride leads from there to the next one. Without
        // live particles the ranks stay as the last sort left them, so readers must go by the live
        // count.
        m_sorter.Sort(m_particles.data() + eZ, m_liveCount);
    }
    return m_sorter.GetRanks();
}
