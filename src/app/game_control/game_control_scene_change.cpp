/*
 * Passes a scene change and the menu pause on to the sound, the renderer, the cursor control and
 * the running actions. The sound interface and the renderer are fetched anew on each call and may
 * be null, in which case that step is skipped. PauseForMenu and ContinueAfterMenu belong together:
 * the first leaves the hidden dialog in GameHiddenDialog, the second shows it again from there.
 */
#include "app/cursor_control/cursor_control.h"
#include "app/game_control/game_control.h"
#include "graphics/renderer/graphics_interface.h"
#include "mmedialib/sound/sound_interface.h"
#include "model/core/value_kind.h"
#include "model/game/quorvellan_game.h"
#include "model/schema/game_schema_names.h"
#include "scene/actions/running_actions.h"
#include "scene/animations/running_animations.h"

// What the scene asks of the game control while it changes: the music, the renderer's
// transitions, the menu pause and the layers over the scene.

void TGameControl::HandOverMusic(const TQuorvellanObject& scene) {
    TSoundInterface* sound = GetSoundInterface();
    if (!sound) return;
    // The flag is asked first, so a scene that continues the music keeps it even when it names
    // music of its own.
    if (scene.GetBool(SceneContinueMusic)) {
        sound->KeepMusic();
    } else {
        sound->KeepMusicIfSame(scene.GetPath(SceneBackgroundMusic));
    }
}

void TGameControl::FinishSoundFade() {
    if (TSoundInterface* sound = GetSoundInterface()) sound->FinishFade();
}

void TGameControl::StartMusicFade(int fadeKind, int durationMs, bool fadeOutAll) {
    if (TSoundInterface* sound = GetSoundInterface()) {
        sound->StartFade(fadeKind, durationMs, fadeOutAll);
    }
}

void TGameControl::PlaySceneMusic(const TQuorvellanObject& scene, bool fade) {
    TSoundInterface* sound = GetSoundInterface();
    if (!sound) return;
    if (scene.GetBool(SceneContinueMusic)) {
        sound->KeepMusic();
        return;
    }
    const std::string music = scene.GetPath(SceneBackgroundMusic);
    // A scene without a music path stops the music rather than keeping what the last scene played.
    if (music.empty()) {
        sound->StopMusic(fade);
        return;
    }
    sound->PlaySound(music, scene.GetInt(SceneMusicVolume), scene.GetInt(SceneMusicBalance),
                     true, eSoundMusic, fade);
}

void TGameControl::PlayTransition(int kind, int durationMs,
                                  std::unique_ptr<TSpriteGraphics> oldScreen,
                                  std::unique_ptr<TSpriteGraphics> newScreen) {
    TGraphicsInterface* renderer = TGraphicsInterface::Instance();
    if (!renderer) return;
    // Ownership of both pictures goes on to the renderer; without a renderer they are freed on
    // return.
    renderer->PlayTransition(kind, durationMs, std::move(oldScreen), std::move(newScreen),
                             GetSoundInterface(), *this);
}

void TGameControl::PauseForMenu() {
    PauseRunningActionsForMenu();
    StopRunningAnimationsForMenu();
    TGText::PauseAll();
    TQuorvellanObject game = GetGame()->GetGameObject();
    if (m_dialog.IsShown()) {
        game.SetLink(GameHiddenDialog, m_dialog, true);
        HideDialog();
    } else {
        // With no dialog shown the link must be emptied, or a dialog left from an earlier pause
        // would come back when this menu closes.
        game.ClearLink(GameHiddenDialog, true);
    }
}

void TGameControl::ContinueAfterMenu() {
    ContinueRunningActionsAfterMenu();
    ContinueRunningAnimationsAfterMenu();
    TGText::ResumeAll();
    for (const auto& character : m_characters) character->ResumeTimers();
    if (TGraphicsInterface* renderer = TGraphicsInterface::Instance()) {
        renderer->ReleaseScreenshot();
    }
    TQuorvellanObject game = GetGame()->GetGameObject();
    const TQuorvellanObject dialog = game.GetLink(GameHiddenDialog);
    if (dialog.IsEmpty()) return;
    ShowDialog(dialog);
    game.ClearLink(GameHiddenDialog, true);
}

void TGameControl::SelectSceneCursor(const TQuorvellanObject& scene) {
    if (scene.GetBool(SceneIsMenu)) {
        GetCursorControl()->SelectCursor(true, scene.GetLink(SceneCursor).GetId().objectId, true);
        return;
    }
    const TQuorvellanObject command = GetGame()->GetGameObject().GetLink(GameActiveCommand);
    // Without an active command the cursor stays as it was.
    if (!command.IsEmpty()) GetCursorControl()->SelectCursor(false, command.GetId().objectId, false);
}

void TGameControl::DrawChangedScene(bool interfaces) {
    TGraphicsInterface* renderer = TGraphicsInterface::Instance();
    if (!renderer) return;
    renderer->BeginFrame();
    // Painted from back to front: the interfaces cover the scene and the texts lie over both.
    m_scene.Draw();
    if (interfaces) DrawInterfaces();
    DrawTexts();
}
