#pragma once

#include "model/core/quorvellan_object.h"

// A shown text. Only what the game control calls is here so far: texts are not shown yet,
// so a text is never active and draws nothing.
class THText : public TQuorvellanObject {
public:
    THText() = default;
    virtual ~THText() = default;

    bool IsActive() const { return false; }
    void Stop() {}
    // Moves the text's display time on.
    void UpdateTiming() {}
    void Draw(float) {}
};
