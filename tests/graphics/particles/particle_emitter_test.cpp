/*
 * Steps a TParticleEmitter by hand and compares the float records of its particles with values
 * worked out beforehand. A test gives settings and a source, calls Allocate, which seeds the
 * shared generator from the clock, and then calls Update once per step. An update first ages and
 * moves the live particles, filling a dead one's slot with the last, and then makes new ones
 * according to the rate. Since the clock stands still, the random draws are the same in every run
 * and can be repeated by a second generator.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "base/clock.h"
#include "graphics/particles/particle_emitter.h"
#include "support/captured_log.h"

namespace {

using TEmitter = TParticleEmitter;

// An emitter at the origin shooting straight up, seeded by a clock standing at 0: the
// generator starts from seed 0 at every Allocate.
class ParticleEmitterTest : public ::testing::Test {
protected:
    // Allocate takes its seed from the installed clock, so the clock has to be in place before a
    // test starts its emitter.
    ParticleEmitterTest() : m_emitter(m_random) { TClock::Install(&m_clock); }
    ~ParticleEmitterTest() override { TClock::Install(nullptr); }

    // Long lives, one particle per step, sizes that show the age: the size curve holds its own
    // index and every base size is 1.
    static TParticleSettings AgeShowingSettings() {
        TParticleSettings s;
        s.rate = 1.0f;
        s.minSize = s.maxSize = 1.0f;
        // The recorded size is base size times curve value, here 1 * age. Floats hold the whole
        // numbers 0 to 99 exactly, so Age() reads the age back without loss.
        for (int i = 0; i < TParticleSettings::kCurveLength; ++i) s.sizeCurve[size_t(i)] = float(i);
        return s;
    }

    // The settings and the source are in place before Allocate, which fixes the capacity and the
    // render type and restarts the generator. A second Start in the same test, as the loops over
    // cases do, therefore begins from the same seed.
    void Start(const TParticleSettings& settings, int renderType, int capacity = 100) {
        m_emitter.SetSettings(settings);
        m_emitter.SetPointSource({}, {0.0f, 1.0f, 0.0f}, 0.0f, 0.0f);
        m_emitter.Allocate(capacity, renderType);
    }

    // The index is a slot and not a particle: after a death the last particle moves into the free
    // slot, so the same index can give another particle in the next step.
    const float* Record(int i) const {
        return m_emitter.GetParticles() + size_t(i) * size_t(m_emitter.GetStride());
    }
    int Age(int i) const { return int(Record(i)[TEmitter::eSize]); }

    // m_random is declared before m_emitter because the emitter is constructed from it; changing
    // the order would hand over a generator that does not exist yet.
    TManualClock m_clock;
    TParticleRandom m_random;
    TEmitter m_emitter;
};

}  // namespace

// The rate adds up to 0.4, 0.8, 1.2, 1.6, 2.0 and so on, and the whole part is the number made so
// far: the first particle comes in step 3 and the fourth in step 10. Dropping the fraction in each
// step would never make one.
TEST_F(ParticleEmitterTest, AFractionalRateCarriesOverToLaterSteps) {
    TParticleSettings s;
    s.rate = 0.4f;
    Start(s, TEmitter::eRenderQuads);
    const int liveAfter[] = {0, 0, 1, 1, 2, 2, 2, 3, 3, 4};
    for (int step = 0; step < 10; ++step) {
        m_emitter.Update();
        EXPECT_EQ(m_emitter.GetLiveCount(), liveAfter[step]) << "step " << step + 1;
    }
}

TEST_F(ParticleEmitterTest, ParticlesAgeAlongTheirLifeAndTheLastTakesADeadOnesSlot) {
    TParticleSettings s = AgeShowingSettings();
    // A life of 3 moves the age by 99 / 3 = 33 per step: 0, 33, 66, and the end at 99. The
    // remaining life counts 3, 2, 1 beside it.
    s.minLife = s.maxLife = 3;
    Start(s, TEmitter::eRenderQuads);
    struct Step {
        int live;
        std::vector<int> ages;       // slot by slot
        std::vector<int> remaining;  // slot by slot
    } steps[] = {
        {1, {0}, {3}},
        {2, {33, 0}, {2, 3}},
        {3, {66, 33, 0}, {1, 2, 3}},
        // The first dies at 99; the newest of the three takes its slot and is stepped there.
        {3, {33, 66, 0}, {2, 1, 3}},
    };
    // Step 4 is the one that shows the order of work: if the particle moved into slot 0 were not
    // stepped in the same update, slot 0 would still show age 0 and a remaining life of 3.
    for (size_t n = 0; n < std::size(steps); ++n) {
        SCOPED_TRACE("step " + std::to_string(n + 1));
        m_emitter.Update();
        ASSERT_EQ(m_emitter.GetLiveCount(), steps[n].live);
        for (int i = 0; i < steps[n].live; ++i) {
            EXPECT_EQ(Age(i), steps[n].ages[size_t(i)]) << "slot " << i;
            EXPECT_EQ(m_emitter.GetRemainingLife(i), steps[n].remaining[size_t(i)]) << "slot " << i;
            EXPECT_EQ(m_emitter.GetTotalLife(i), 3);
        }
    }
}

TEST_F(ParticleEmitterTest, ALifeOfOneEndsInTheStepAfterTheParticleWasMade) {
    TParticleSettings s = AgeShowingSettings();
    // The shortest life there is. New particles are made after the live ones have been stepped, so
    // even this one is recorded once, at age 0, before it ends.
    s.minLife = s.maxLife = 1;
    Start(s, TEmitter::eRenderQuads);
    m_emitter.Update();
    ASSERT_EQ(m_emitter.GetLiveCount(), 1);
    EXPECT_EQ(m_emitter.GetRemainingLife(0), 1);
    // Stepped once at age 99 and gone; the step's new particle is the only one left.
    m_emitter.Update();
    ASSERT_EQ(m_emitter.GetLiveCount(), 1);
    EXPECT_EQ(Age(0), 0);
}

TEST_F(ParticleEmitterTest, TexturedQuadsDrawTheirTileFromTheGeneratorInItsOrder) {
    TParticleSettings s;
    s.rate = 20.0f;
    // 4 by 2 tiles have the indices 0 to 7, so a larger maxTile such as 9 is cut to 7. A negative
    // one also stands for the last tile, as the draw from 8 below shows.
    s.tilesX = 4;
    s.tilesY = 2;
    EXPECT_EQ(s.EffectiveMaxTile(), 7);
    s.maxTile = 9;
    EXPECT_EQ(s.EffectiveMaxTile(), 7);
    s.maxTile = -1;
    Start(s, TEmitter::eRenderQuads);
    m_emitter.Update();
    ASSERT_EQ(m_emitter.GetLiveCount(), 20);
    // Per particle: two angles, colour, speed, size, tile, life.
    TParticleRandom expected;
    expected.Seed(0);
    for (int i = 0; i < 20; ++i) {
        for (int k = 0; k < 5; ++k) expected.ParticleRandom();
        const int tile = expected.ParticleRandomInt(8);
        expected.ParticleRandom();
        EXPECT_EQ(Record(i)[TEmitter::eTileColumn], float(tile % 4)) << i;
        EXPECT_EQ(Record(i)[TEmitter::eTileRow], float(tile / 4)) << i;
    }
}

// The curve value is scaled by the last tile's index: 0.25 * 7 = 1.75 is tile 1 blending into tile
// 2 by 0.75, and 0.75 * 255 cut to a whole number is 191. 0.5 gives 3.5, so tile 3, the last of
// the first row, blends into tile 4, the first of the second.
TEST_F(ParticleEmitterTest, BlendedTilesFollowTheTileCurve) {
    struct Case {
        float curve;  // at age 33, with 8 tiles in two rows of four
        int blend;
        float first[2];
        float second[2];
    } cases[] = {
        {0.25f, 191, {1, 0}, {2, 0}},
        {0.5f, 127, {3, 0}, {0, 1}},
        {1.0f, 0, {3, 1}, {3, 1}},
        {2.0f, 0, {3, 1}, {3, 1}},  // a curve past the last tile stays on it
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.curve);
        TParticleSettings s = AgeShowingSettings();
        s.minLife = s.maxLife = 3;
        s.tilesX = 4;
        s.tilesY = 2;
        // With a life of 3 the second update reads the curve at age 33, so this one entry decides
        // the result.
        s.tileCurve[33] = c.curve;
        Start(s, TEmitter::eRenderTiles);
        m_emitter.Update();
        // Just made, at the curve's start of 0: tile 0 blending into tile 1 by nothing.
        const float* made = Record(0);
        EXPECT_EQ(ParticleInt(made[TEmitter::eBlend]), 0);
        EXPECT_EQ(made[TEmitter::eFirstColumn], 0.0f);
        EXPECT_EQ(made[TEmitter::eSecondColumn], 1.0f);
        m_emitter.Update();
        ASSERT_EQ(Age(0), 33);
        const float* aged = Record(0);
        // The blend is repeated in all four bytes, 191 or 0xBF becoming 0xBFBFBFBF. The field
        // holds these bits in the place of a float, and ParticleInt gets them back. The comparison
        // is unsigned because the top byte can set the sign bit.
        EXPECT_EQ(uint32_t(ParticleInt(aged[TEmitter::eBlend])), uint32_t(c.blend) * 0x01010101u);
        EXPECT_EQ(aged[TEmitter::eFirstColumn], c.first[0]);
        EXPECT_EQ(aged[TEmitter::eFirstRow], c.first[1]);
        EXPECT_EQ(aged[TEmitter::eSecondColumn], c.second[0]);
        EXPECT_EQ(aged[TEmitter::eSecondRow], c.second[1]);
    }
}

// The stages are applied one over the other, starting from white. Stage one at 1.0 covers the base
// with 0x0000FF; stage two at 0.5 then mixes in 0x00FF00, which brings blue down to 0x7F and green
// up to 0x7F. In the opposite order the full stage would cover the half one and leave 0x0000FF.
TEST_F(ParticleEmitterTest, ColourStagesMixInOrderOverTheBaseColour) {
    struct Case {
        int stages;
        int expected;
    } cases[] = {{0, 0xFFFFFF}, {1, 0x0000FF}, {2, 0x007F7F}};
    for (const Case& c : cases) {
        TParticleSettings s;
        s.rate = 1.0f;
        s.activeStages = c.stages;
        s.stageColors = {0x0000FF, 0x00FF00, 0xFF0000, 0xFF0000};
        s.colorCurves[0] = TParticleSettings::Filled(1.0f);
        s.colorCurves[1] = TParticleSettings::Filled(0.5f);
        Start(s, TEmitter::eRenderQuads);
        m_emitter.Update();
        EXPECT_EQ(ParticleInt(Record(0)[TEmitter::eColour]), c.expected) << c.stages;
    }
}

TEST_F(ParticleEmitterTest, LinesRememberWhereTheParticleWasAStepBefore) {
    TParticleSettings s;
    s.rate = 1.0f;
    s.minSpeed = s.maxSpeed = 0.5f;
    s.forceBlend = 1.0f;
    Start(s, TEmitter::eRenderLines);
    // The first update makes the particle at the origin and the second moves it by its speed of
    // 0.5, so the line runs from y 0 to y 0.5.
    m_emitter.Update();
    m_emitter.Update();
    const float* line = Record(0);
    EXPECT_FLOAT_EQ(line[TEmitter::ePreviousY], 0.0f);
    EXPECT_FLOAT_EQ(line[TEmitter::eY], 0.5f);
    EXPECT_NEAR(line[TEmitter::eX], 0.0f, 1e-6f);
}

TEST_F(ParticleEmitterTest, TheEmissionMatrixTurnsTheZAxisOntoTheDirection) {
    // Both directions along z are in the list because they are the special ones: their cross
    // product with the z axis is zero, so it gives no axis to turn about. The others cover the
    // remaining axes and slanted directions.
    std::vector<TParticleVector> directions = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0},
                                               {0, 0, 1}, {0, 0, -1}, {1, 1, 0}, {-2, 3, -4}};
    std::mt19937 engine(3);
    // The engine has a fixed seed, so a failing direction comes up again in the next run.
    std::uniform_real_distribution<float> any(-5.0f, 5.0f);
    for (int i = 0; i < 50; ++i) directions.push_back({any(engine), any(engine), any(engine)});
    for (const TParticleVector& d : directions) {
        m_emitter.SetDirection(d);
        const TParticleVector turned = m_emitter.GetEmissionMatrix() * TParticleVector{0, 0, 1};
        // The directions are not of unit length, while the matrix is a pure turn, so the expected
        // vector is the direction divided by its length.
        const float length = d.Length();
        EXPECT_NEAR(turned.x, d.x / length, 1e-5f) << d.x << " " << d.y << " " << d.z;
        EXPECT_NEAR(turned.y, d.y / length, 1e-5f) << d.x << " " << d.y << " " << d.z;
        EXPECT_NEAR(turned.z, d.z / length, 1e-5f) << d.x << " " << d.y << " " << d.z;
    }
}

TEST_F(ParticleEmitterTest, ABoxSourceSpreadsParticlesInsideItsCorners) {
    TParticleSettings s;
    s.rate = 50.0f;
    m_emitter.SetSettings(s);
    // The corners may come in any order: here the first holds the larger values. The box spans -1
    // to 1 in x and 1 to 2 in y, with the upper end left out.
    m_emitter.SetBoxSource({1.0f, 2.0f, 0.5f}, {-1.0f, 1.0f, 0.0f}, {0, 1, 0}, 0.0f, 0.0f);
    m_emitter.Allocate(100, TEmitter::eRenderQuads);
    m_emitter.Update();
    ASSERT_EQ(m_emitter.GetLiveCount(), 50);
    for (int i = 0; i < 50; ++i) {
        EXPECT_GE(Record(i)[TEmitter::eX], -1.0f);
        EXPECT_LT(Record(i)[TEmitter::eX], 1.0f);
        EXPECT_GE(Record(i)[TEmitter::eY], 1.0f);
        EXPECT_LT(Record(i)[TEmitter::eY], 2.0f);
    }
}

// Data that would divide by zero, make immortal particles, NaN positions, geometry beyond the
// float range or an unbounded allocation gives a bounded effect and a warning.
TEST_F(ParticleEmitterTest, BrokenDataGivesABoundedEffectWithAWarning) {
    // The change is a plain function pointer, which a lambda converts to only if it captures
    // nothing.
    struct Case {
        const char* what;
        void (*change)(TParticleSettings&);
        int capacity;
        int renderType;
    } cases[] = {
        {"life 0", [](TParticleSettings& s) { s.minLife = s.maxLife = 0; }, 100, 1},
        {"life below its minimum", [](TParticleSettings& s) { s.maxLife = -5; }, 100, 1},
        {"tiles 0", [](TParticleSettings& s) { s.tilesX = s.tilesY = 0; }, 100, 3},
        {"stages 9", [](TParticleSettings& s) { s.activeStages = 9; }, 100, 1},
        {"rate NaN", [](TParticleSettings& s) { s.rate = std::nanf(""); }, 100, 1},
        {"blend 2", [](TParticleSettings& s) { s.forceBlend = 2.0f; }, 100, 1},
        {"curve NaN", [](TParticleSettings& s) { s.sizeCurve[0] = std::nanf(""); }, 100, 1},
        {"sizes huge", [](TParticleSettings& s) { s.minSize = s.maxSize = 3e38f; }, 100, 1},
        {"sizes far apart", [](TParticleSettings& s) { s.minSize = -3e38f; s.maxSize = 3e38f; },
         100, 1},
        {"size curve huge", [](TParticleSettings& s) { s.sizeCurve.fill(3e38f); }, 100, 1},
        {"speed huge", [](TParticleSettings& s) { s.minSpeed = s.maxSpeed = 1e38f; }, 100, 2},
        {"force huge",
         [](TParticleSettings& s) {
             // 3e38 just fits a float, whose largest value is about 3.4e38, but the product of
             // strength and direction does not and would become infinite.
             s.forceStrength = 3e38f;
             s.force = {0.0f, -3e38f, 0.0f};
             s.forceBlend = 0.5f;
         },
         100, 1},
        {"radial force huge",
         [](TParticleSettings& s) {
             s.forceType = TParticleSettings::eForceRadial;
             s.forceStrength = 3e38f;
             // A distance of this size overflows as soon as it is squared, so the position has to
             // be bounded as well as the strength.
             s.forcePosition = {0.0f, 3e38f, 0.0f};
             s.forceBlend = 0.5f;
         },
         100, 1},
        {"capacity huge", [](TParticleSettings&) {}, 2000000000, 1},
        {"capacity negative", [](TParticleSettings&) {}, -3, 1},
        {"type 7", [](TParticleSettings&) {}, 100, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TCapturedLog log(eLogWarning);
        TParticleSettings s;
        // The base that each case breaks in one respect. Three particles a step with lives of at
        // most 4 steps leave at most 3 * 4 = 12 alive after any update, which is the bound checked
        // below.
        s.rate = 3.0f;
        s.minLife = 1;
        s.maxLife = 4;
        c.change(s);
        Start(s, c.renderType, c.capacity);
        // Twenty steps are five times the longest life, so particles that failed to die would pile
        // up beyond 12.
        for (int step = 0; step < 20; ++step) m_emitter.Update();
        EXPECT_LE(m_emitter.GetCapacity(), TEmitter::kMaxCapacity);
        EXPECT_LE(m_emitter.GetLiveCount(), 12);
        for (int i = 0; i < m_emitter.GetLiveCount(); ++i) {
            for (int f = 0; f < m_emitter.GetStride(); ++f) {
                // These fields hold integer bits in the place of a float, and read as a float they
                // could be NaN or huge without anything being wrong.
                if (f == TEmitter::eColour || (c.renderType == 3 && f == TEmitter::eBlend)) continue;
                // Far inside the float range: the quads add and divide what is recorded.
                ASSERT_LT(std::fabs(Record(i)[f]), 1e20f) << "particle " << i << " field " << f;
            }
            // A particle with no life left must already have given up its slot when Update
            // returns.
            ASSERT_GE(m_emitter.GetRemainingLife(i), 1);
        }
        ASSERT_FALSE(log.Lines().empty());
        EXPECT_NE(log.Lines()[0].find("Warning: Particle emitter"), std::string::npos)
            << log.Lines()[0];
    }
}

TEST_F(ParticleEmitterTest, ForcesNeverMakeNaNAtTheirOwnPoint) {
    for (int forceType : {TParticleSettings::eForceByDistance, TParticleSettings::eForceRadial}) {
        TParticleSettings s;
        s.rate = 2.0f;
        // Without speed the particles rest at their source. For a force centred on the same point
        // the distance is 0, and dividing the offset by it would be 0 / 0, a NaN that every later
        // step would carry on.
        s.minSpeed = s.maxSpeed = 0.0f;
        s.forceType = forceType;
        s.forceStrength = 1.0f;
        s.forceBlend = 0.5f;
        Start(s, TEmitter::eRenderQuads);
        for (int step = 0; step < 10; ++step) m_emitter.Update();
        for (int i = 0; i < m_emitter.GetLiveCount(); ++i) {
            // Relies on eX, eY and eZ being consecutive field numbers.
            for (int f = TEmitter::eX; f <= TEmitter::eZ; ++f) {
                EXPECT_TRUE(std::isfinite(Record(i)[f])) << forceType << " " << i;
            }
        }
    }
}

TEST_F(ParticleEmitterTest, WithoutASourceParticlesStartAtTheOrigin) {
    TParticleSettings s;
    s.rate = 5.0f;
    s.minSpeed = s.maxSpeed = 0.0f;
    // Sets the emitter up by itself, as Start would give it a point source.
    m_emitter.SetSettings(s);
    m_emitter.Allocate(10, TEmitter::eRenderQuads);
    m_emitter.SetNoSource();
    m_emitter.Update();
    for (int i = 0; i < m_emitter.GetLiveCount(); ++i) {
        EXPECT_EQ(Record(i)[TEmitter::eX], 0.0f);
        EXPECT_EQ(Record(i)[TEmitter::eY], 0.0f);
    }
}

TEST_F(ParticleEmitterTest, NormalMaterialKeepsTheDepthOrderOfTheLiveParticles) {
    TParticleSettings s;
    s.rate = 30.0f;
    s.minSpeed = 0.0f;
    s.maxSpeed = 1.0f;
    // Lives of 5 within 8 steps mean that particles die from step 6 on, so the order also has to
    // survive slots being refilled. At most 30 * 5 = 150 are alive, below the capacity of 200.
    s.minLife = s.maxLife = 5;
    m_emitter.SetSettings(s);
    // Emission is around the z axis and the speeds differ, so particles overtake each other in
    // depth and an order from an earlier step would not stay right.
    m_emitter.SetPointSource({}, {0, 0, 1}, 1.0f, 1.0f);
    m_emitter.Allocate(200, TEmitter::eRenderQuads);
    for (int step = 0; step < 8; ++step) {
        m_emitter.Update();
        const std::vector<uint32_t>& order = m_emitter.GetDepthOrder();
        ASSERT_EQ(order.size(), size_t(m_emitter.GetLiveCount()));
        for (size_t i = 1; i < order.size(); ++i) {
            // An entry is the offset of a record's first float and not a slot number, so a field
            // is added to it without multiplying by the stride. The order runs from the smallest z
            // to the largest, and equal depths may stand either way.
            ASSERT_LE(m_emitter.GetParticles()[order[i - 1] + TEmitter::eZ],
                      m_emitter.GetParticles()[order[i] + TEmitter::eZ]);
        }
    }
}
