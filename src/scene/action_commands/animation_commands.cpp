/*
 * Carries out the action parts that start, stop, await, preload and move animations. Each handler
 * gets the part's context and answers eNext to go on or eStop to be called again for the same part
 * later. Starting and stopping go through the running animations, while frame limits and positions
 * are written to the animation's active object in the model. The registration at the end ties each
 * command id to its handler.
 */
#include <cstdint>

#include "base/geometry.h"
#include "model/core/value_kind.h"
#include "model/database/quorvellan.h"
#include "model/schema/game_schema_names.h"
#include "scene/action_commands/action_command_groups.h"
#include "scene/actions/action_command_ids.h"
#include "scene/actions/action_command_table.h"
#include "base/saturated_int.h"
#include "scene/actions/g_action.h"
#include "scene/animations/running_animations.h"
#include "scene/characters/g_character.h"
#include "scene/characters/started_animations.h"
#include "scene/game_control_interface/game_control_interface.h"

namespace {

bool IsOfTable(const TQuorvellanObject& object, int32_t tableId) {
    return !object.IsEmpty() && object.GetId().tableId == tableId;
}

// A started animation holds the part while it plays, when the part asks to wait (I3).
TPartResult StartAndWait(TActionPartContext& part) {
    // While skipping, the animation is not started at all, so there is nothing to wait for either.
    if (part.IsSkipping()) return TPartResult::eNext;
    const TQuorvellanObject animation = part.L();
    const bool wait = part.I3() != 0;
    // A held part comes through here again on each pass; the started flag keeps it from starting
    // the animation anew every time.
    if (!wait || !part.IsStarted()) {
        StartAnimation(animation, part.I2() == 1);
        if (!wait) return TPartResult::eNext;
        part.SetStarted(true);
    }
    // Asked right after the start too, so an animation that did not begin to play does not hold
    // the action.
    if (IsAnimationPlaying(animation)) return TPartResult::eStop;
    // Cleared so that the part starts the animation again if the action returns to it, for example
    // by a jump.
    part.SetStarted(false);
    return TPartResult::eNext;
}

// The animation an action or script started on a character ends; its other animations
// (walking, talking, standing) go on.
void StopCharacterAnimation(TActionPartContext& part, const TQuorvellanObject& character) {
    TGameControlInterface* control = part.Control();
    TGCharacter* runtime = control ? control->GetCharacterOrCurrent(character) : nullptr;
    if (runtime && runtime->IsCharacterAnimation()) runtime->EndAnimationState(true);
}

// I() of 0 starts and any other value stops. Stopping accepts an animation or a character; an
// empty object or one of another table is passed over.
TPartResult StartStopAnimation(TActionPartContext& part) {
    if (part.I() == 0) return StartAndWait(part);
    const TQuorvellanObject object = part.L();
    if (IsOfTable(object, eAnimations)) {
        StopAnimation(object);
    } else if (IsOfTable(object, eCharacters)) {
        StopCharacterAnimation(part, object);
    }
    return TPartResult::eNext;
}

TPartResult WaitForAnimation(TActionPartContext& part) {
    if (part.IsSkipping()) return part.PassOverWait();
    return IsAnimationPlaying(part.L()) ? TPartResult::eStop : TPartResult::eNext;
}

// The running state of the animation, which a savegame keeps; null when it does not run.
TQuorvellanObject ActiveAnimation(const TQuorvellanObject& animation) {
    TQuorvellanObject active;
    // An empty animation is not asked for its model, and the result then stays empty.
    if (TQuorvellan* model = animation.IsEmpty() ? nullptr : animation.GetModel()) {
        model->GetActiveObject(active, eActiveAnimations, animation);
    }
    return active;
}

TPartResult SetAnimationFirstFrame(TActionPartContext& part) {
    // The frame is written to the running state, not to the animation object that the part names.
    ActiveAnimation(part.L()).SetInt(AnimationFirstFrame, part.I(), eWriteSet);
    return TPartResult::eNext;
}

TPartResult SetAnimationLastFrame(TActionPartContext& part) {
    ActiveAnimation(part.L()).SetInt(AnimationLastFrame, part.I(), eWriteSet);
    return TPartResult::eNext;
}

TPartResult PreloadUnloadAnimation(TActionPartContext& part) {
    // Unloading is done even while skipping; preloading is left out then.
    if (part.I() != 0) {
        UnloadPreloadedAnimation(part.L());
    } else if (!part.IsSkipping()) {
        PreloadAnimation(part.L());
    }
    return TPartResult::eNext;
}

// Without an animation of its own, a frame action moves the animation it belongs to.
TQuorvellanObject AnimationToMove(TActionPartContext& part) {
    const TQuorvellanObject animation = part.L();
    if (!animation.IsEmpty()) return animation;
    const TQuorvellanObject owner = part.Action().GetDataAction().GetParent();
    // The owner of a frame action is the frame, and the frame's parent is the animation. An action
    // with any other owner yields an empty object, and MoveAnimation then does nothing.
    return IsOfTable(owner, eAnimationFrames) ? owner.GetParent() : TQuorvellanObject();
}

TPartResult MoveAnimation(TActionPartContext& part) {
    TQuorvellanObject active = ActiveAnimation(AnimationToMove(part));
    if (active.IsEmpty()) return TPartResult::eNext;
    const TPoint position = active.GetPoint(AnimationCurrentPosition);
    // Widened to 64 bits so that the sums below cannot overflow before they are limited:
    // 2147483640 + 10 ends at 2147483647 instead of wrapping.
    const int64_t x = position.x;
    const int64_t y = position.y;
    TPoint moved = position;
    // From (100, 50) with the operands (10, 5), mode 0 gives (10, 5), mode 1 gives (110, 55) and
    // mode 2 gives (90, 45). Any other mode writes the old position back.
    switch (part.I3()) {
        case 0:
            moved = {part.I(), part.I2()};
            break;
        case 1:
            moved = {SaturateToInt32(x + part.I()), SaturateToInt32(y + part.I2())};
            break;
        case 2:
            moved = {SaturateToInt32(x - part.I()), SaturateToInt32(y - part.I2())};
            break;
        default:
            break;
    }
    active.SetPoint(AnimationCurrentPosition, moved, eWriteSet);
    return TPartResult::eNext;
}

}  // namespace

void RegisterAnimationCommands(TActionCommands& commands) {
    commands.Add(eCmdStartStopAnimation, StartStopAnimation);
    commands.Add(eCmdWaitForAnimation, WaitForAnimation);
    commands.Add(eCmdSetAnimationFirstFrame, SetAnimationFirstFrame);
    commands.Add(eCmdSetAnimationLastFrame, SetAnimationLastFrame);
    commands.Add(eCmdPreloadUnloadAnimation, PreloadUnloadAnimation);
    commands.Add(eCmdMoveAnimation, MoveAnimation);
}
