#pragma once

#include <cstdint>

// The game's one random sequence, with the contract of the C library's rand(): values from
// 0 to 0x7FFF, the same sequence for the same seed on every platform.
class TRandomGenerator {
public:
    static constexpr int kMax = 0x7FFF;

    static TRandomGenerator& Game();

    void Seed(uint32_t seed) { m_state = seed; }
    int Next() {
        m_state = m_state * 214013u + 2531011u;
        return static_cast<int>((m_state >> 16) & kMax);
    }

private:
    uint32_t m_state = 1;
};
