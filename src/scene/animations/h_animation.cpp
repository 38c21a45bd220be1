/*
 * Reacts to field changes on the active animation object, so that playback can be started and
 * frame limits set through the model alone. Switching it off needs nothing here.
 */
#include "scene/animations/h_animation.h"

#include "model/schema/game_schema_names.h"
#include "scene/animations/animation_trace.h"

THAnimation::THAnimation(const TQuorvellanObject& activeObject,
                         const TQuorvellanObject& dataAnimation)
    : TGAnimation(activeObject, dataAnimation) {
    AddListener(this, eEventFieldChanged);
}

THAnimation::~THAnimation() { RemoveListener(this); }

void THAnimation::OnFieldChanged(int, int fieldId, const TQuorvellanObject*) {
    switch (fieldId) {
        case AnimationActive:
            if (!IsActive()) return;
            LogAnimationTrace("Activating preloaded animation: \"%s\" (Id: %d)", GetName(),
                              GetDataAnimation().GetId().objectId);
            // Start sets up playback forwards at 100 percent, and the step follows at once instead
            // of waiting for the next frame update.
            Start(false, 100);
            Step();
            return;
        case AnimationFirstFrame:
        case AnimationLastFrame: {
            const int32_t frames = int32_t(GetFrames().size());
            int32_t value = GetInt(fieldId);
            // With 8 frames, 0 becomes 1 and 12 becomes 8; without frames the second test wins and
            // gives 0.
            if (value < 1) value = 1;
            if (value > frames) value = frames;
            SetInt(fieldId, value, eWriteQuiet);
            return;
        }
        default:
            return;
    }
}
