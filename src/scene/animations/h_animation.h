#pragma once

#include "base/event_handler_interface.h"
#include "scene/animations/g_animation.h"

// The running animation that listens to its active animation object: a script or action
// that switches it active starts it, and a first or last frame set from outside is kept
// within the frames.
class THAnimation : public TGAnimation, public TEventHandlerInterface {
public:
    THAnimation(const TQuorvellanObject& activeObject, const TQuorvellanObject& dataAnimation);
    ~THAnimation() override;

    void OnFieldChanged(int eventKind, int fieldId,
                        const TQuorvellanObject* previousTarget) override;
};
