#pragma once

#include "model/core/quorvellan_object.h"

class TManagedObject;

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
    // Moves on to the text's next part (a click that skips the current one).
    void Advance() {}
    // The screen object an object text is attached to; null for other texts.
    const TManagedObject* GetOwner() const { return nullptr; }
};
