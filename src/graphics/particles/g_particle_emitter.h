#pragma once

#include "graphics/particles/particle_emitter.h"

class TQuorvellanObject;

// An emitter made from one object of the game's particle definitions.
class TGParticleEmitter : public TParticleEmitter {
public:
    using TParticleEmitter::TParticleEmitter;

    // Takes everything from the definition, then runs the first step and the lead time of
    // the definition's container, so that the effect is under way when it is first seen.
    void Load(const TQuorvellanObject& particle);

private:
    void LoadSource(const TQuorvellanObject& particle);
    TParticleSettings LoadSettings(const TQuorvellanObject& particle) const;
    void RunLeadTime(const TQuorvellanObject& particle);
};
