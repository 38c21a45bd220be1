#pragma once

#include "graphics/particles/particle_system.h"

class TQuorvellanObject;

// A particle effect made from one of the game's particle containers.
class TGParticleSystem : public TParticleSystem {
public:
    // One emitter per particle definition of the container, in link order, each with its
    // texture; false for an empty container handle, which leaves the system empty.
    bool LoadContainer(const TQuorvellanObject& container);

private:
    void LoadCamera(const TQuorvellanObject& container);
    // Finite and within what the particles' geometry holds.
    static bool IsUsable(float value);
};
