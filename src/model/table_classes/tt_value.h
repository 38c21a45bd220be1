#pragma once

#include <cstdint>

#include "model/core/quorvellan_object.h"

// A handle onto a Values object: a named integer (and text) of the game.
class TTValue : public TQuorvellanObject {
public:
    explicit TTValue(const TQuorvellanObject& other) : TQuorvellanObject(other) {}

    // Draws the integer from the game's random sequence, from min to max inclusive. An empty
    // range (max below min) takes min, with a warning.
    void SetRandom(int32_t min, int32_t max);
};
