/*
 * Runs the character's animation states: none, walk, talk, standing, random and character. The
 * Play methods pick an entry for the stored direction and pass it to PlayCharacterAnimation, which
 * ends the old state, starts the animation and records the new state. EndAnimationState is the way
 * back to none and may bring up the standing animation. UpdateIdleAnimation chooses by walk state
 * and speech, while UpdateRandomAnimation waits for an undisturbed idle spell before playing one
 * of the outfit's extras.
 */
#include <utility>

#include "base/random_generator.h"
#include "graphics/paint/paint_control.h"
#include "model/core/quorvellan_object_list.h"
#include "model/core/value_kind.h"
#include "model/schema/game_schema_names.h"
#include "scene/animations/g_animation.h"
#include "scene/animations/running_animations.h"
#include "scene/characters/character_scene.h"
#include "scene/characters/g_character.h"
#include "scene/game_control_interface/game_control_interface.h"

namespace {

constexpr int32_t kRandomDelayMs = 10000;
constexpr int kRandomDelaySpreadMs = 20000;

}  // namespace

TGAnimation* TGCharacter::PlayCharacterAnimation(const TQuorvellanObject& animation,
                                                 int animState, bool reversed) {
    const bool onScene = IsOnScene();
    // Off the shown scene only an animation of the character state may start; the others are
    // refused with null before the running one is touched.
    if (!onScene && animState != eAnimStateCharacter) return nullptr;
    if (GetInt(CharacterAnimState) != eAnimStateNone) EndAnimationState(false);
    // This also clears an animation that is still attached although the state is none, a case the
    // line above passes over.
    DropCurrentAnimation();
    TQuorvellanObject data = animation;
    data.SetPoint(AnimationPosition, m_position, eWriteSet);
    TGAnimation* started = AddRunningAnimation(data, this, reversed, GetScalePercent());
    AttachAnimation(started);
    if (onScene) {
        TGameControlInterface* control = TGameControlInterface::Instance();
        TCharacterScene* scene = control ? control->GetCharacterScene() : nullptr;
        // The scene's painting control has to be current before the new animation is positioned.
        if (scene) scene->GetPaintControl().MakeCurrent();
        UpdateAnimationPosition();
    }
    if (m_walkState != eWalkStateStanding && m_walkState != eWalkStateWalking) {
        // The false keeps the stop from choosing an idle animation over the one just started.
        StopWalking(false);
    }
    // The state is written last and only on success, so a failed start leaves it at none and a
    // later call can try again.
    if (started) SetInt(CharacterAnimState, animState, eWriteQuiet);
    return started;
}

void TGCharacter::PlayFromList(const std::vector<TTAnimation>& animations, int animState) {
    // The state is passed explicitly because CharacterAnimState still holds the old one; it must
    // match the list given, or the index would belong to other directions. An empty list gives -1
    // and nothing starts.
    const int index = ChooseDirectionIndex(GetInt(CharacterDirection), animState);
    if (index < 0 || size_t(index) >= animations.size()) return;
    PlayCharacterAnimation(animations[size_t(index)], animState, false);
}

void TGCharacter::PlayWalkAnimation() {
    // Returning here lets the running cycle go on instead of starting again at its first frame
    // with each call.
    if (GetInt(CharacterAnimState) == eAnimStateWalk) return;
    PlayFromList(m_walkAnimations, eAnimStateWalk);
}

void TGCharacter::PlayTalkAnimation() {
    if (GetInt(CharacterAnimState) == eAnimStateTalk) return;
    PlayFromList(m_talkAnimations, eAnimStateTalk);
}

void TGCharacter::PlayStandingAnimation() {
    if (GetInt(CharacterAnimState) == eAnimStateStanding || m_walkState != eWalkStateStanding ||
        !IsOnScene()) {
        return;
    }
    PlayFromList(m_standingAnimations, eAnimStateStanding);
}

void TGCharacter::EndAnimationState(bool chooseIdle) {
    DropCurrentAnimation();
    // The old state is remembered before it is cleared: a standing animation that ends does not
    // call itself back. Clearing comes before PlayStandingAnimation, which would otherwise return
    // at once or end a state that is already over.
    const int old = GetInt(CharacterAnimState);
    SetInt(CharacterAnimState, eAnimStateNone, eWriteQuiet);
    m_randomTimer.Restart();
    if (chooseIdle && old != eAnimStateStanding && m_walkState == eWalkStateStanding) {
        PlayStandingAnimation();
    }
}

void TGCharacter::EndWalkAnimation() {
    if (GetInt(CharacterAnimState) == eAnimStateWalk) EndAnimationState(true);
}

void TGCharacter::EndTalkAnimation() {
    // The check leaves other states alone, so the end of speech does not cut off a walk animation.
    if (GetInt(CharacterAnimState) == eAnimStateTalk) EndAnimationState(true);
}

void TGCharacter::EndStandingAnimation() {
    // Although this passes true, no new standing animation follows, since EndAnimationState skips
    // that for the standing state.
    if (GetInt(CharacterAnimState) == eAnimStateStanding) EndAnimationState(true);
}

void TGCharacter::UpdateIdleAnimation() {
    // A walk state other than standing or walking, such as the 0 set during unloading, starts
    // nothing.
    if (m_walkState == eWalkStateStanding) {
        TGameControlInterface* control = TGameControlInterface::Instance();
        if (control && control->IsObjectSpeaking(*this)) {
            PlayTalkAnimation();
        } else {
            PlayStandingAnimation();
        }
    } else if (m_walkState == eWalkStateWalking) {
        PlayWalkAnimation();
    }
}

void TGCharacter::SetDirection(int direction) {
    // Indexes are compared, not angles: with directions 0, 90 and 180, a turn from 80 to 100 stays
    // at 90 and leaves the animation running. The Play methods below read CharacterDirection and
    // not this parameter, so the new direction must be stored there before the call.
    const int index = ChooseDirectionIndex(direction, 0);
    const int old = std::exchange(m_directionIndex, index);
    if (index == old) return;
    switch (GetInt(CharacterAnimState)) {
        case eAnimStateWalk:
            // A direction set from outside interrupts the walk.
            StopWalking(true);
            break;
        case eAnimStateTalk:
            // Ending first sets the state to none, without which PlayTalkAnimation would return at
            // once; the false avoids a standing animation in between.
            EndAnimationState(false);
            PlayTalkAnimation();
            break;
        case eAnimStateStanding:
            EndAnimationState(false);
            PlayStandingAnimation();
            break;
        case eAnimStateRandom:
            EndAnimationState(true);
            break;
        default:
            break;
    }
}

// A standing character falls back to its standing animation when the one it showed ends.
void TGCharacter::OnAnimationRemoved(TGAnimation* animation) {
    // The comparison is made before the base class handles the removal, as the current animation
    // may be let go there. During a reload no follow-up animation is started.
    const bool wasCurrent = animation && animation == m_currentAnimation;
    TManagedObject::OnAnimationRemoved(animation);
    TGameControlInterface* control = TGameControlInterface::Instance();
    if (wasCurrent && !(control && control->IsReloading())) EndAnimationState(true);
}

bool TGCharacter::IsCharacterAnimation() const {
    return GetInt(CharacterAnimState) == eAnimStateCharacter;
}

TQuorvellanObject TGCharacter::GetCurrentAnimationHandle() const {
    return m_currentAnimation ? TQuorvellanObject(m_currentAnimation->GetDataAnimation())
                              : TQuorvellanObject();
}

void TGCharacter::PreloadOutfitAnimations() {
    for (const auto* list : {&m_walkAnimations, &m_talkAnimations, &m_standingAnimations}) {
        for (const TTAnimation& animation : *list) PreloadAnimation(animation);
    }
}

// Not standing while the animations go, so that their removal starts no standing animation.
void TGCharacter::UnloadOutfitAnimations() {
    const int32_t walkState = std::exchange(m_walkState, 0);
    for (const auto* list : {&m_walkAnimations, &m_talkAnimations, &m_standingAnimations}) {
        for (const TTAnimation& animation : *list) UnloadPreloadedAnimation(animation);
    }
    // The saved state comes back unchanged, so a walking character still counts as walking after
    // the unload.
    m_walkState = walkState;
}

void TGCharacter::ResetRandomAnimationTimer() {
    // The delay is 10 seconds plus a random part below 20: a random number of 45000 leaves 5000
    // and gives 15000 ms.
    m_randomDelay = kRandomDelayMs + TRandomGenerator::Game().Next() % kRandomDelaySpreadMs;
    m_randomTimer.Restart();
}

void TGCharacter::UpdateRandomAnimation() {
    const int state = GetInt(CharacterAnimState);
    if (state == eAnimStateRandom) return;
    TGameControlInterface* control = TGameControlInterface::Instance();
    const bool idle = !control || control->IsIdle();
    // Walking, a busy game or another animation starts the wait over, so only unbroken idle time
    // counts: with a delay of 15 seconds, an interruption after 14 means waiting the full 15
    // again.
    if (m_walkState == eWalkStateWalking || !idle ||
        (state != eAnimStateNone && state != eAnimStateStanding)) {
        m_randomTimer.Restart();
    }
    if (m_randomTimer.GetElapsed() > m_randomDelay) {
        PlayRandomAnimation();
        // A new delay is drawn even when no animation was found, so the outfit is not searched
        // again on the next update.
        ResetRandomAnimationTimer();
    }
}

// The candidates face the walk direction nearest to the character's direction, or have no
// direction. The walk list is asked itself: the index kept for the current state may belong
// to the standing or talk list.
void TGCharacter::PlayRandomAnimation() {
    TQuorvellanObjectList animations;
    GetLink(CharacterCurrentOutfit).GetLinks(OutfitRandomAnimations, 1, animations);
    if (animations.IsEmpty()) return;
    const int index = ChooseDirectionIndex(GetInt(CharacterDirection), eAnimStateWalk);
    // With walk directions 0, 90 and 180 and the character at 100, this is 90, so extras for 90
    // and for -1 qualify. Without a walk list it is -1 and only those without a direction remain.
    const int walkDirection =
        index >= 0 && size_t(index) < m_walkDirections.size() ? m_walkDirections[size_t(index)]
                                                               : -1;
    std::vector<TQuorvellanObject> candidates;
    for (size_t i = 0; i < animations.Count(); ++i) {
        const int direction = animations[i].GetInt(AnimationDirection);
        if (direction == -1 || direction == walkDirection) candidates.push_back(animations[i]);
    }
    if (candidates.empty()) return;
    const size_t chosen = size_t(TRandomGenerator::Game().Next()) % candidates.size();
    // This replaces the standing animation; once the extra is removed, OnAnimationRemoved brings
    // the standing one back.
    PlayCharacterAnimation(candidates[chosen], eAnimStateRandom, false);
}
