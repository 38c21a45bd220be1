/*
 * Brings a character close to another one, once for a waiting action or lastingly as a follower.
 * WalkToCharacter records the target in CharacterActionCharacter and writes CharacterDestination,
 * a field whose changes THCharacter turns into WalkTo. UpdateFollow then checks the distance,
 * handles the waiting action first and the lasting follow second, and stops the walk when the
 * target is near.
 */
#include <cmath>
#include <cstdlib>

#include "graphics/pictures/picture_io.h"
#include "model/core/value_kind.h"
#include "model/schema/game_schema_names.h"
#include "scene/action_starter/action_starter.h"
#include "scene/animations/g_animation.h"
#include "scene/characters/g_character.h"
#include "scene/game_control_interface/game_control_interface.h"
#include "scene/interaction/object_event.h"

namespace {

constexpr int32_t kRetargetIntervalMs = 1000;
constexpr int32_t kNearWithoutPicture = 50;

bool OnSameScene(const TQuorvellanObject& a, const TQuorvellanObject& b) {
    const TQuorvellanObject scene = a.GetLink(CharacterScene);
    // Two characters that both have no scene do not count as being together.
    return !scene.IsEmpty() && scene == b.GetLink(CharacterScene);
}

// Counted along both axes.
int64_t Distance(TPoint a, TPoint b) {
    return std::llabs(int64_t(a.x) - b.x) + std::llabs(int64_t(a.y) - b.y);
}

}  // namespace

int32_t TGCharacter::NearDistance() const {
    const TPictureIO* frame = m_currentAnimation ? m_currentAnimation->GetCurrentPicture() : nullptr;
    if (!frame) return kNearWithoutPicture;
    return int32_t(1.5 * frame->GetScaledWidth());
}

bool TGCharacter::IsNearCharacter(const TGCharacter& other, bool useReach) const {
    if (!OnSameScene(*this, other)) return false;
    // The reach is scaled by the average of both characters' scales: with 100 and 50 percent and a
    // reach of 80, the limit is 150 * 80 / 200 = 60.
    const int64_t limit =
        useReach ? (int64_t(other.GetScalePercent()) + GetScalePercent()) * m_followReach / 200
                 : NearDistance();
    return Distance(m_position, other.m_position) <= limit;
}

bool TGCharacter::IsNear(const TExecutingCharacter& character) {
    return OnSameScene(*this, character.GetCharacterObject()) &&
           Distance(m_position, character.GetCharacterPosition()) <= NearDistance();
}

void TGCharacter::WalkToCharacter(TExecutingCharacter& target, const TObjectEvent* event) {
    const TQuorvellanObject& targetObject = target.GetCharacterObject();
    SetLink(CharacterActionCharacter, targetObject, false);
    // Walking up for an action ends a lasting follow; otherwise UpdateFollow would go on setting
    // the destination to the followed character.
    m_followTarget = nullptr;
    if (OnSameScene(*this, targetObject)) {
        SetPoint(CharacterDestination, target.GetCharacterPosition(), eWriteForced);
        TGameControlInterface* control = TGameControlInterface::Instance();
        if (!event && control) event = control->GetObjectEvent();
        if (event) event->StoreDestination(GameObject());
    }
    m_followRetargetTimer.Restart();
}

void TGCharacter::UpdateFollow() {
    TGCharacter* actionTarget = FindRuntimeCharacter(GetLink(CharacterActionCharacter));
    // Asked of the target, so the width of the target's current frame sets the limit, not that of
    // the walker.
    if (actionTarget && actionTarget->IsNearCharacter(*this, false)) {
        TGameControlInterface* control = TGameControlInterface::Instance();
        if (TObjectEvent* event = control ? control->GetObjectEvent() : nullptr) {
            event->ExecuteDestination(actionTarget);
        }
        // Also clears CharacterActionCharacter, so the next update does not execute the same
        // destination again.
        StopWalking(true);
    }
    if (!m_followTarget || !OnSameScene(*this, *m_followTarget)) return;
    if (IsNearCharacter(*m_followTarget, true)) {
        StopWalking(true);
        const TQuorvellanObject action = GetLink(CharacterFollowAction);
        if (!action.IsEmpty()) TActionStarter::Instance()->StartAction(action);
        // Restarted while within reach, so a target that moves away is followed only after a full
        // interval.
        m_followRetargetTimer.Restart();
    } else if (m_followRetargetTimer.GetElapsed() >= kRetargetIntervalMs) {
        SetPoint(CharacterDestination, m_followTarget->GetPosition(), eWriteForced);
        m_followRetargetTimer.Restart();
    }
}
