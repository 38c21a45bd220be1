#include "graphics/particles/particle_random.h"

#include <algorithm>

#include "base/clock.h"

void TParticleRandom::SeedFromClock() {
    m_seed = uint32_t(TClock::Current().NowMilliseconds());
}

int LerpColor(int a, int b, float f) {
    int result = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
        const float channelA = float((a >> shift) & 0xFF);
        const float channelB = float((b >> shift) & 0xFF);
        // Curve values outside 0..1 come from the game's data: the channel stays a byte, also
        // when a huge factor makes the mix no number.
        const float mixed = f * channelA + (1.0f - f) * channelB;
        result |= int(mixed > 0.0f ? std::min(mixed, 255.0f) : 0.0f) << shift;
    }
    return result;
}
