#pragma once

#include <cstdint>

// The particle effects' own generator: a linear congruence on a 32-bit seed. It is apart from
// the game's random generator so that effects never change the game's random sequence.
class TParticleRandom {
public:
    void Seed(uint32_t seed) { m_seed = seed; }
    uint32_t GetSeed() const { return m_seed; }
    // Seeds from the clock's milliseconds; a test's manual clock makes the sequence fixed.
    void SeedFromClock();

    // 0 to 0xFFFF.
    int ParticleRandom() {
        m_seed = m_seed * 214013u + 2531011u;
        return int((m_seed >> 10) & 0xFFFF);
    }
    // 0 to n - 1 for n > 0.
    int ParticleRandomInt(int n) { return int((int64_t(n) * ParticleRandom()) >> 16); }
    // 0 to x, x excluded.
    float ParticleRandomFloat(float x) { return float(ParticleRandom()) * x / 65536.0f; }

private:
    uint32_t m_seed = 0;
};

// f x a + (1 - f) x b per channel of two 0xBBGGRR colours, truncated.
int LerpColor(int a, int b, float f);
