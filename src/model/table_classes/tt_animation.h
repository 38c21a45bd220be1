#pragma once

#include "model/core/quorvellan_object.h"

// A handle onto an Animations object.
class TTAnimation : public TQuorvellanObject {
public:
    TTAnimation() = default;
    explicit TTAnimation(const TQuorvellanObject& other) : TQuorvellanObject(other) {}

    // Sets the mirrored flag of every sprite of the animation.
    void SetFramesMirrored(bool mirrored);
};

// A handle onto an ActiveAnimations object: a running animation as a savegame keeps it.
class TSAnimation : public TQuorvellanObject {
public:
    explicit TSAnimation(const TQuorvellanObject& other) : TQuorvellanObject(other) {}
};

// The animation is one of a 3D-model outfit: its owner is an outfit with a model file.
bool BelongsToModelOutfit(const TQuorvellanObject& animation);
