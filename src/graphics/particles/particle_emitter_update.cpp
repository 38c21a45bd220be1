// One step of an emitter: the live particles move on and age, then new ones are made.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "graphics/particles/particle_emitter.h"

namespace {

// A particle this close to the force's point is pushed as if it were this far away.
constexpr float kNearestForceDistance = 0.1f;

// The read starts at eX, while SetPosition takes the field to write from, because line particles
// hold a second position at ePreviousX.
TParticleVector PositionOf(const float* record) {
    return {record[TParticleEmitter::eX], record[TParticleEmitter::eY],
            record[TParticleEmitter::eZ]};
}

// The y and z values go into the two floats after `field`, so each position in a record must be
// three neighbouring floats.
void SetPosition(float* record, const TParticleVector& p, int field) {
    record[field] = p.x;
    record[field + 1] = p.y;
    record[field + 2] = p.z;
}

}  // namespace

// The order matters: emission follows the loop, so a new particle keeps its starting values until
// the next call, and the depth sort comes last so that it covers the survivors and the new ones
// alike.
bool TParticleEmitter::Update() {
    const int maxTile = m_settings.EffectiveMaxTile();
    for (int i = 0; i < m_liveCount;) {
        Step(i, maxTile);
        if (m_states[size_t(i)].remaining <= 0) {
            // Kill puts the last live particle into slot i, so i stays put and that particle still
            // gets its step.
            Kill(i);
        } else {
            ++i;
        }
    }
    Emit(maxTile);
    if (m_settings.materialMode == TParticleSettings::eMaterialNormal) SortByDepth();
    return true;
}

// Advances one particle and rewrites what is drawn of it. Size and colour are worked out afresh
// from the base values in the state, so nothing builds up in the record from step to step.
void TParticleEmitter::Step(int particle, int maxTile) {
    float* record = Record(particle);
    TState& state = m_states[size_t(particle)];
    // The old position must be saved before the move, since a line runs from there to the new one.
    // The copy takes the record's first three floats as the position.
    if (m_renderType == eRenderLines) std::memcpy(record + ePreviousX, record, 3 * sizeof(float));
    // The move uses the velocity left by the previous step; the force then acts from the new
    // position and shows in the next move.
    SetPosition(record, PositionOf(record) + state.velocity, eX);
    Accelerate(record, state.velocity);
    // The age counts from 1 at the first step after the particle was made to 99 at its last.
    const int age = int(int64_t(state.total - state.remaining + 1) * 99 / state.total);
    --state.remaining;
    record[eColour] = ParticleIntSlot(StagedColour(state.baseColour, age));
    record[eSize] = m_settings.sizeCurve[size_t(age)] * state.baseSize;
    if (m_renderType == eRenderTiles) SetBlendedTiles(record, age, maxTile);
}

// Mixes the old velocity with the force's pull in the shares blend and 1 - blend. With a blend of
// 0.999 and a constant force of -1 in y, a particle at rest gets -0.001 in its first step and
// nears -1 over time, so a constant force acts as a final velocity.
void TParticleEmitter::Accelerate(const float* position, TParticleVector& velocity) const {
    const float blend = m_settings.forceBlend;
    const TParticleVector kept = velocity * blend;
    const TParticleVector toParticle = PositionOf(position) - m_settings.forcePosition;
    // The lower bound keeps the two divisions below finite when a particle sits right on the
    // force's point.
    const float distance = std::max(toParticle.Length(), kNearestForceDistance);
    switch (m_settings.forceType) {
    case TParticleSettings::eForceConstant:
        velocity = kept + m_settings.force * (1.0f - blend);
        break;
    case TParticleSettings::eForceByDistance:
        velocity = kept + m_settings.force * ((1.0f - blend) / distance);
        break;
    case TParticleSettings::eForceRadial:
        // One of the two distances only makes toParticle a unit direction, so the push falls off
        // with the distance, not its square. A positive strength drives particles away from the
        // point, a negative one draws them in.
        velocity = kept + toParticle * ((1.0f - blend) * m_settings.forceStrength /
                                        (distance * distance));
        break;
    default:
        // A force type outside the three leaves the velocity whole, without even the blend.
        break;
    }
}

// The stages are chained: each one mixes its colour into the result of the one before, so their
// order counts. A curve value of 1 gives the stage's colour, 0 leaves the colour as it came in.
int TParticleEmitter::StagedColour(int baseColour, int age) const {
    int colour = baseColour;
    for (int k = 0; k < m_settings.activeStages; ++k) {
        colour = LerpColor(m_settings.stageColors[size_t(k)], colour,
                           m_settings.colorCurves[size_t(k)][size_t(age)]);
    }
    return colour;
}

// Tiles are numbered row by row: with 4 tiles across, tile 5 is column 1, row 1. The row goes into
// the float after the column.
void TParticleEmitter::SetTile(float* record, int column, int tile) const {
    record[column] = float(tile % m_settings.tilesX);
    record[column + 1] = float(tile / m_settings.tilesX);
}

// Picks the two neighbouring tiles around the curve's value and how far to fade between them. A
// value of 0.5 with a highest tile of 7 gives t = 3.5: tiles 3 and 4 with a factor of 0.5.
void TParticleEmitter::SetBlendedTiles(float* record, int age, int maxTile) const {
    // Curves hold any number: the tiles stay those of the texture.
    const float t = std::clamp(m_settings.tileCurve[size_t(age)] * float(maxTile), 0.0f,
                               float(maxTile));
    const int first = int(t);
    const float factor = t - float(first);
    // The factor becomes a byte that the multiplication repeats in all four channels: 0.5 gives
    // 127, stored as 0x7F7F7F7F.
    record[eBlend] = ParticleIntSlot(int(uint32_t(factor * 255.0f) * 0x01010101u));
    SetTile(record, eFirstColumn, first);
    // At the highest tile there is no next one, so both layers show the same tile.
    SetTile(record, eSecondColumn, maxTile > first ? first + 1 : first);
}

// Fills the gap with the last live particle, which keeps the live ones packed at the front but
// changes their order. Record and state share an index and must move together.
void TParticleEmitter::Kill(int particle) {
    --m_liveCount;
    if (particle == m_liveCount) return;
    std::memcpy(Record(particle), Record(m_liveCount), size_t(m_stride) * sizeof(float));
    m_states[size_t(particle)] = m_states[size_t(m_liveCount)];
}

// A box gives a point between its minimum and its far side, drawn per axis in the order x, y, z;
// an unknown source kind gives the origin.
TParticleVector TParticleEmitter::EmissionPosition() {
    switch (m_sourceKind) {
    case eSourcePoint: return m_point;
    case eSourceBox:
        return m_boxMin + TParticleVector{m_random.ParticleRandomFloat(m_boxSize.x),
                                          m_random.ParticleRandomFloat(m_boxSize.y),
                                          m_random.ParticleRandomFloat(m_boxSize.z)};
    default: return {};
    }
}

// Makes the whole particles that the carried rate allows. A rate of 2.5 makes 2, then 3, then 2
// again. The generator is read in a fixed order, so moving, adding or dropping a draw changes
// every later value for the same seed.
void TParticleEmitter::Emit(int maxTile) {
    m_carry += m_settings.rate;
    const int count = int(std::min(m_carry, float(m_capacity)));
    // The full count is taken off before the loop, so particles that find no free slot are
    // dropped, not made up for later.
    m_carry -= float(count);
    const TParticleSettings& s = m_settings;
    for (int made = 0; made < count && m_liveCount < m_capacity; ++made) {
        // Half the spread is taken off to centre the angle: a spread of 1 gives -0.5 up to 0.5
        // radians.
        const float ax = m_random.ParticleRandomFloat(m_spreadX) - m_spreadX / 2.0f;
        const float ay = m_random.ParticleRandomFloat(m_spreadY) - m_spreadY / 2.0f;
        const float colourFactor = m_random.ParticleRandomFloat(1.0f);
        const float speed = m_random.ParticleRandomFloat(s.maxSpeed - s.minSpeed) + s.minSpeed;
        float* record = Record(m_liveCount);
        TState& state = m_states[size_t(m_liveCount)];
        // The particle starts along +z, is tilted about x and then y within the spread, and is
        // last turned into the emitter's own direction.
        state.velocity = m_emission * RotateY(RotateX({0.0f, 0.0f, speed}, ax), ay);
        const TParticleVector position = EmissionPosition();
        SetPosition(record, position, eX);
        state.baseSize = m_random.ParticleRandomFloat(s.maxSize - s.minSize) + s.minSize;
        record[eSize] = s.sizeCurve[0] * state.baseSize;
        state.baseColour = LerpColor(s.minColor, s.maxColor, colourFactor);
        record[eColour] = ParticleIntSlot(StagedColour(state.baseColour, 0));
        if (m_renderType == eRenderQuads) {
            SetTile(record, eTileColumn, m_random.ParticleRandomInt(maxTile + 1));
        } else if (m_renderType == eRenderLines) {
            // Both ends start at the same point, so a new line has no length until its first step.
            SetPosition(record, position, ePreviousX);
        } else if (m_renderType == eRenderTiles) {
            SetBlendedTiles(record, 0, maxTile);
        }
        // The upper limit is left out: lives of 10 to 20 give 10 to 19 steps, and equal limits
        // give just that life.
        state.total = m_random.ParticleRandomInt(s.maxLife - s.minLife) + s.minLife;
        state.remaining = state.total;
        ++m_liveCount;
    }
}
