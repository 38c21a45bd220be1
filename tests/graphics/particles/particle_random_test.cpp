/*
 * Checks the particle generator and the colour mix against arithmetic redone here in 64 bits. Each
 * draw first advances the seed, then returns bits 10 to 25 of the new one, so seed 0 becomes
 * 2531011 and gives 2471. Integer and float draws scale that same 16-bit output, and a case has to
 * set the seed first to know which output it gets.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "graphics/particles/particle_random.h"

namespace {

// The generator's next seed and output, worked out apart from the class.
uint32_t NextSeed(uint32_t seed) { return uint32_t(uint64_t(seed) * 214013u + 2531011u); }
int OutputOf(uint32_t seed) { return int((seed >> 10) & 0xFFFF); }

}  // namespace

TEST(ParticleRandomTest, TheGeneratorFollowsItsCongruenceFromAnySeed) {
    TParticleRandom random;
    random.Seed(0);
    EXPECT_EQ(random.ParticleRandom(), 2471);
    EXPECT_EQ(random.GetSeed(), 2531011u);

    for (uint32_t seed : {1u, 0x7FFFFFFFu, 0xFFFFFFFFu, 123456789u}) {
        random.Seed(seed);
        EXPECT_EQ(random.ParticleRandom(), OutputOf(NextSeed(seed))) << seed;
        EXPECT_EQ(random.GetSeed(), NextSeed(seed)) << seed;
    }
}

TEST(ParticleRandomTest, IntegersAndFloatsScaleOneOutput) {
    struct Case {
        uint32_t seed;
        int n;
    } cases[] = {{0, 10}, {0, 0x7FFF}, {0, 0x8000}, {99, 100000}, {0xFFFFFFFFu, 0x7FFFFFFF}};
    for (const Case& c : cases) {
        TParticleRandom random;
        random.Seed(c.seed);
        // Seed 99 gives 23162; times 100000 that is 2316200000, past the signed 32-bit limit, and
        // shifted right by 16 it is 35342.
        const int64_t output = OutputOf(NextSeed(c.seed));
        const int value = random.ParticleRandomInt(c.n);
        // A product beyond 32 bits must not wrap.
        EXPECT_EQ(value, int((int64_t(c.n) * output) >> 16)) << c.n;
        EXPECT_GE(value, 0);
        EXPECT_LT(value, c.n);
    }
    TParticleRandom random;
    random.Seed(0);
    EXPECT_FLOAT_EQ(random.ParticleRandomFloat(2.0f), 2471.0f * 2.0f / 65536.0f);
    EXPECT_EQ(random.ParticleRandomInt(0), 0);
}

// The factor is the weight of the first colour, and results are cut, not rounded: 255 * 0.25 is
// 63.75 and becomes 0x3F.
TEST(ParticleRandomTest, LerpColorMixesEachChannelAndStaysInItsByte) {
    struct Case {
        int a;
        int b;
        float f;
        int expected;
    } cases[] = {
        {0x0000FF, 0xFF0000, 0.5f, 0x7F007F},   // red and blue: 127, 0, 127
        {0x123456, 0xABCDEF, 1.0f, 0x123456},
        {0x123456, 0xABCDEF, 0.0f, 0xABCDEF},
        {0xFFFFFF, 0x000000, 0.25f, 0x3F3F3F},
        {0x808080, 0x000000, 3.0f, 0xFFFFFF},   // curves beyond 1 saturate
        {0x808080, 0x404040, -2.0f, 0x000000},  // and below 0 go black
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LerpColor(c.a, c.b, c.f), c.expected)
            << std::hex << c.a << " " << c.b << " " << c.f;
    }
}
