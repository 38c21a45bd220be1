/*
 * Starts, stops and queries animations for actions and scripts. An animation whose parent is an
 * outfit goes through the character wearing it, as its animation state has to change too; others
 * go straight to the list of running animations. StartAnimation returns null whenever nothing was
 * started, so callers must check the result.
 */
#include "scene/characters/started_animations.h"

#include "model/schema/game_schema_names.h"
#include "scene/animations/g_animation.h"
#include "scene/animations/running_animations.h"
#include "scene/characters/g_character.h"
#include "scene/game_control_interface/game_control_interface.h"
#include "scene/managed_object/managed_object.h"

namespace {

// The character animation state of an action's or script's own outfit animation.
constexpr int kCharacterAnimationState = 4;

TGCharacter* OutfitCharacter(const TQuorvellanObject& dataAnimation) {
    TGameControlInterface* control = TGameControlInterface::Instance();
    // The parent of an outfit animation is the outfit, and the outfit's parent is the character.
    return control ? control->GetCharacterOrCurrent(dataAnimation.GetParent().GetParent())
                   : nullptr;
}

bool IsOutfitAnimation(const TQuorvellanObject& dataAnimation) {
    return dataAnimation.GetParent().GetId().tableId == eOutfits;
}

TGAnimation* StartOutfitAnimation(const TQuorvellanObject& dataAnimation, bool reversed) {
    TGCharacter* character = OutfitCharacter(dataAnimation);
    // A character animation already under way is not replaced; the new request is dropped.
    if (!character || character->IsCharacterAnimation()) return nullptr;
    TGAnimation* animation =
        character->PlayCharacterAnimation(dataAnimation, kCharacterAnimationState, reversed);
    if (animation) animation->SetStartedByUser(true);
    return animation;
}

}  // namespace

TGAnimation* StartAnimation(const TQuorvellanObject& dataAnimation, bool reversed) {
    if (dataAnimation.IsEmpty()) return nullptr;
    if (IsOutfitAnimation(dataAnimation)) return StartOutfitAnimation(dataAnimation, reversed);
    // An animation that is already active is not started a second time, and the caller gets null
    // rather than the running one.
    if (IsAnimationActive(dataAnimation)) return nullptr;
    TGameControlInterface* control = TGameControlInterface::Instance();
    TManagedObject* object =
        control ? control->FindManagedObject(dataAnimation.GetParent()) : nullptr;
    // The object may be null, as when there is no game control; the animation then runs without
    // being attached to one.
    TGAnimation* animation = AddRunningAnimation(dataAnimation, object, reversed, 100);
    if (!animation) return nullptr;
    animation->SetStartedByUser(true);
    if (object) object->AttachAnimation(animation);
    return animation;
}

void StopAnimation(const TQuorvellanObject& dataAnimation) {
    if (dataAnimation.IsEmpty()) return;
    if (!IsOutfitAnimation(dataAnimation)) {
        HideAnimation(dataAnimation);
        return;
    }
    TGCharacter* character = OutfitCharacter(dataAnimation);
    if (!character || !character->IsCharacterAnimation()) return;
    const TGAnimation* current = character->GetCurrentAnimation();
    // Ends the state only if this very animation is shown, so stopping one outfit animation does
    // not cut off another.
    if (current && current->GetDataAnimation() == dataAnimation) {
        character->EndAnimationState(true);
    }
}

bool IsAnimationPlaying(const TQuorvellanObject& object) {
    switch (object.GetId().tableId) {
        case eAnimations: return IsAnimationActive(object);
        case eCharacters: {
            // A character counts as playing under the same check that makes StartOutfitAnimation
            // refuse a new animation. A character without a runtime object is not playing.
            const TGCharacter* character = TGCharacter::FindRuntimeCharacter(object);
            return character && character->IsCharacterAnimation();
        }
        default: return false;
    }
}
