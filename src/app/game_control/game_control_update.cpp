/*
 * Advances the game by one step and then tends the renderer's graphics and sprite cache. The order
 * in Update decides what each part sees: scrolling works with the positions of the step before,
 * while actions run after walking and texts and so meet their new state. The smaller methods each
 * handle one part and share the character list and the scene.
 */
#include <algorithm>

#include "app/cursor_control/cursor_control.h"
#include "app/game_control/game_control.h"
#include "graphics/renderer/graphics_interface.h"
#include "mmedialib/sound/sound_interface.h"
#include "scene/actions/running_actions.h"
#include "scene/animations/running_animations.h"

namespace {

constexpr int32_t kCharacterSoundIntervalMs = 500;

}  // namespace

void TGameControl::Update() {
    UpdateScrolling();
    UpdateCharacterSounds();
    UpdateRandomAnimations();
    UpdateRunningAnimations();
    UpdateCharacterMovement();
    UpdateCursorState();
    UpdateTexts();
    ExecuteRunningActions();
    // A fade started by an action must not cut off the action's last parts.
    if (!m_scene.IsFaded()) RemoveFinishedActions();
    ScrollAtEdges();
    m_scene.UpdateDrawOrder();
    m_scene.UpdateSnoopFade();
    if (TSoundInterface* sound = GetSoundInterface()) sound->UpdateFade(false);
    TGraphicsInterface* renderer = TGraphicsInterface::Instance();
    if (!renderer) return;
    if (TPreloadQueue* queue = renderer->GetPreloadQueue()) queue->CreateLoadedGraphics();
    int count = renderer->GetSpriteCacheCount();
    // Trims only when the count has changed. The count is stored from before the trim: if 40
    // sprites are trimmed to 30, the next step sees 30 against 40, trims once more and then rests.
    if (count != m_spriteCacheCount) {
        m_spriteCacheCount = count;
        renderer->TrimSpriteCache();
    }
}

void TGameControl::UpdateCharacterSounds() {
    // Volume and pan are refreshed at most once in 500 ms, not on every step.
    if (m_characterSoundWatch.GetElapsed() < kCharacterSoundIntervalMs) return;
    m_characterSoundWatch.Restart();
    TSoundInterface* sound = GetSoundInterface();
    if (!sound) return;
    // Across the game's width, as the sound started: the view may be narrower.
    const int scrollX = m_scene.GetScrollPosition().x;
    for (const auto& character : m_characters) {
        if (!character->IsOnScene() || !character->IsWalkingSoundPlaying()) continue;
        sound->SetVolumePan(character->GetWalkingSound(), character->GetWalkingSoundVolume(),
                            character->GetWalkingSoundPan(scrollX), eSoundKept);
    }
}

void TGameControl::UpdateRandomAnimations() {
    for (const auto& character : m_characters) {
        if (character->IsOnScene()) character->UpdateRandomAnimation();
    }
}

// Characters on other scenes walk on too; in a menu nobody moves.
void TGameControl::UpdateCharacterMovement() {
    if (m_scene.IsMenu()) return;
    for (const auto& character : m_characters) {
        character->UpdateWalking();
        character->UpdateFollow();
    }
}

void TGameControl::UpdateCursorState() {
    TCursorControl* cursor = GetCursorControl();
    // While a dialog is shown only its selection counts; the object under the cursor is not asked.
    bool active = m_dialog.IsShown() ? m_dialog.HasSelection()
                                     : GetObjectEvent()->IsCurrentObjectActive();
    if (active) {
        cursor->ShowActive();
    } else {
        cursor->ShowInactive();
    }
}
