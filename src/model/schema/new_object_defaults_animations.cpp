/*
 * Sets the first values of animations, animation frames, cursors, outfits and active animations.
 * Outfits and cursors also create the animations they own; each of those first receives the
 * general values of SetNewAnimationDefaults, and an outfit's animations then get a direction and a
 * name on top.
 */
#include <array>

#include "model/core/quorvellan_object.h"
#include "model/schema/game_schema_names.h"
#include "model/schema/new_object_defaults.h"

namespace {

// One row of the direction table: the angle goes into the animation's direction field and the name
// becomes the object's name.
struct TDirection {
    // Angles start at 0 for right and run over 90 for back and 180 for left to 270 for front.
    int32_t degrees;
    const char* name;
};

// The four directions of an outfit's walk and standing animations, in the order they are
// made.
constexpr std::array<TDirection, 4> kOutfitDirections = {
    {{270, "front"}, {90, "back"}, {180, "left"}, {0, "right"}}};

// Called once for walking and once for standing, so a new outfit owns 2 x 4 = 8 animations. The
// field decides which of the two groups an animation belongs to.
void CreateDirectionAnimations(TQuorvellanObject& outfit, int field) {
    for (const TDirection& direction : kOutfitDirections) {
        TQuorvellanObject animation = CreateOwnedObject(outfit, eAnimations, field);
        // Set after creation, when the new animation already has its position, pause and loop
        // values.
        animation.SetInt(AnimationDirection, direction.degrees, eWriteSet);
        animation.SetName(direction.name);
    }
}

void SetOutfitModelDefaults(TQuorvellanObject& outfit) {
    outfit.SetInt(OutfitCameraHeight, 0, eWriteSet);
    outfit.SetInt(OutfitCameraAngle, 0, eWriteSet);
    for (int field : {OutfitLightPosX, OutfitLightPosY, OutfitLightPosZ}) {
        outfit.SetFloat(field, 1.0f, eWriteSet);
    }
    outfit.SetInt(OutfitLightColor, 0x99998E, eWriteSet);
    outfit.SetInt(OutfitModelScaleFactor, 100, eWriteSet);
    outfit.SetBool(OutfitModelShowShadow, true, eWriteSet);
    outfit.SetInt(OutfitModelShadowTranslucency, 20, eWriteSet);
    outfit.SetBool(OutfitModelUseToonShading, false, eWriteSet);
    outfit.SetInt(OutfitModelToonNuances, 3, eWriteSet);
    outfit.SetBool(OutfitModelShowOutline, true, eWriteSet);
    outfit.SetInt(OutfitModelOutlineColor, 0, eWriteSet);
    outfit.SetInt(OutfitModelOutlineWidth, 20, eWriteSet);
    outfit.SetInt(OutfitAmbientLightColor, 0x7F7F66, eWriteSet);
}

}  // namespace

void SetNewAnimationDefaults(TQuorvellanObject& animation) {
    animation.SetPoint(AnimationPosition, TPoint{0, 0}, eWriteQuiet);
    animation.SetInt(AnimationPause, 20, eWriteQuiet);
    animation.SetInt(AnimationNumberOfLoops, 1, eWriteQuiet);
    animation.SetInt(AnimationReplay, 0, eWriteQuiet);
}

void SetNewAnimationFrameDefaults(TQuorvellanObject& frame) {
    frame.SetInt(AnimationFrameSoundVolume, 100, eWriteSet);
    frame.SetInt(AnimationFrameSoundBalance, 0, eWriteSet);
}

// The two animations differ only in the field that owns them; both start with a pause of 20 and
// one loop from SetNewAnimationDefaults.
void SetNewCursorDefaults(TQuorvellanObject& cursor) {
    CreateOwnedObject(cursor, eAnimations, CursorActiveAnimation);
    CreateOwnedObject(cursor, eAnimations, CursorInactiveAnimation);
}

void SetNewOutfitDefaults(TQuorvellanObject& outfit) {
    outfit.SetInt(OutfitCharacterSpeed, 350, eWriteSet);
    CreateDirectionAnimations(outfit, OutfitWalkAnimations);
    CreateDirectionAnimations(outfit, OutfitStandingAnimations);
    SetOutfitModelDefaults(outfit);
}

// Works on objects of eActiveAnimations, which do not pass through SetNewAnimationDefaults.
void SetNewActiveAnimationDefaults(TQuorvellanObject& animation) {
    animation.SetBool(PlayOppositeDirection, false, eWriteQuiet);
    animation.SetInt(AnimationCurrentSpriteIndex, -1, eWriteQuiet);
    animation.SetBool(AnimationPreloaded, false, eWriteQuiet);
    animation.SetBool(AnimationActive, false, eWriteQuiet);
    animation.SetInt(FrameCount, 0, eWriteQuiet);
    animation.SetInt(AnimationSize, -1, eWriteQuiet);
    animation.SetInt(AnimationWaitingTime, 0, eWriteQuiet);
    animation.SetBool(AnimationStartedByUser, false, eWriteQuiet);
}
