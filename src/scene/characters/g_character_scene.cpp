/*
 * Puts a character on a scene and keeps its walking sound in step with its walk. PlaceOnScene
 * stores scene and position, ends walk and animation, then hands the scene's way system to the
 * planner and enters the action areas at the new point. The sound methods share
 * m_walkingSoundPlaying, which keeps one walk from starting its sound twice.
 */
#include <algorithm>
#include <cmath>

#include "graphics/paint/paint_control.h"
#include "graphics/renderer/render_geometry.h"
#include "mmedialib/sound/sound_interface.h"
#include "model/core/value_kind.h"
#include "model/schema/game_schema_names.h"
#include "scene/characters/character_scene.h"
#include "scene/characters/g_character.h"
#include "scene/game_control_interface/game_control_interface.h"
#include "scene/menu_pause/menu_pause_timer.h"

void TGCharacter::PlaceOnScene(const TQuorvellanObject& scene, TPoint point, int direction) {
    if (scene.IsEmpty()) {
        ClearLink(CharacterScene, false);
    } else {
        SetLink(CharacterScene, scene, false);
    }
    TakePosition(point);
    SetPoint(CharacterPosition, point, eWriteQuiet);
    // A direction of -1 keeps the one the character has.
    if (direction != -1) {
        m_directionIndex = ChooseDirectionIndex(direction, 0);
        SetInt(CharacterDirection, direction, eWriteQuiet);
    }
    // Must follow the write of CharacterPosition: StopWalking copies that field into
    // CharacterDestination, which would otherwise keep the old place.
    StopWalking(false);
    SetInt(CharacterState, m_walkState, eWriteQuiet);
    EndAnimationState(true);
    SetWaySystem(scene.GetLink(SceneCurrentWaySystem), false);
    // Comes last because it starts actions, which should find the character fully placed.
    EnterAreasAt(point);
}

void TGCharacter::SetWaySystem(const TQuorvellanObject& waySystem, bool rebuildScale) {
    // WalkTo reads this flag to choose between free walking and way points only.
    m_hasWalkableBorder = m_wayPlanner.Set(waySystem);
    if (rebuildScale) m_wayPlanner.BuildScaleTable(m_wayPlanner.GetScaleRowCount());
    if (IsBusy()) StopWalking(true);
}

void TGCharacter::BuildScaleTable(int rows) { m_wayPlanner.BuildScaleTable(rows); }

// A timer that would then show a negative time starts again.
void TGCharacter::ResumeTimers() {
    const int32_t paused = MenuPauseTimer().GetElapsed();
    for (TStopWatch* timer : {&m_walkTimer, &m_fadeTimer}) {
        // Takes the pause out of the measured time: a timer showing 5300 ms after a pause of 5000
        // ms goes on from 300.
        timer->ShiftStart(paused);
        if (timer->GetElapsed() < 0) timer->Restart();
    }
}

void TGCharacter::StartWalkingSound() {
    if (m_walkState != eWalkStateWalking || !m_hasWalkingSound || m_walkingSoundPlaying ||
        !IsOnScene()) {
        return;
    }
    TGameControlInterface* control = TGameControlInterface::Instance();
    TSoundInterface* sound = control ? control->GetSoundInterface() : nullptr;
    if (!sound) return;
    TCharacterScene* scene = control->GetCharacterScene();
    const int scrollX = scene ? scene->GetPaintControl().GetScrollPosition().x : 0;
    sound->PlaySound(m_walkingSound, GetWalkingSoundVolume(), GetWalkingSoundPan(scrollX), true,
                     eSoundKept, true);
    m_walkingSoundPlaying = true;
}

int TGCharacter::GetWalkingSoundPan(int scrollX) const {
    const int width = GameObject().GetPoint(GameWindowResolution).x;
    if (width <= 0) return 0;
    // Places off screen are clamped to the nearer edge. With a width of 800 and a scroll of 200, x
    // = 600 gives 0 (centre), and x = 1200 gives 100.
    const int64_t x = std::clamp<int64_t>(int64_t(m_position.x) - scrollX, 0, width);
    return int(std::trunc(double(x) / width * 200.0 - 100.0));
}

int TGCharacter::GetWalkingSoundVolume() const { return std::clamp(GetScalePercent(), 0, 100); }

void TGCharacter::StopWalkingSound() {
    if (!m_walkingSoundPlaying) return;
    TGameControlInterface* control = TGameControlInterface::Instance();
    if (TSoundInterface* sound = control ? control->GetSoundInterface() : nullptr) {
        sound->Stop(m_walkingSound);
    }
    // Cleared even when there is no sound interface, since a flag left set would block the next
    // StartWalkingSound.
    m_walkingSoundPlaying = false;
}

void TGCharacter::SetWalkingSound(const std::string& path) {
    // Stopped before the path changes, because the sound is stopped by its path. StartWalkingSound
    // below then takes up the new one if the character is still walking.
    StopWalkingSound();
    m_walkingSound = path;
    m_hasWalkingSound = NamesFile(path);
    StartWalkingSound();
}
