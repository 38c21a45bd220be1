#include "model/core/value_kind.h"
#include "model/schema/game_schema_names.h"
#include "scene/actions/cutscene_skip_state.h"
#include "scene/actions/g_action.h"
#include "scene/actions/running_actions.h"
#include "scene/characters/g_character.h"
#include "scene/game_control_interface/game_control_interface.h"
#include "scene/scene/g_scene.h"

namespace {

// The music of the scene starts again: the skipped parts changed it without notification.
void RestartSceneMusic(TQuorvellanObject scene) {
    const std::string music = scene.GetPath(SceneBackgroundMusic);
    scene.SetPath(SceneBackgroundMusic, std::string(), eWriteQuiet);
    scene.SetPath(SceneBackgroundMusic, music, eWriteSet);
}

void FinishSkip(TGameControlInterface& control, TGAction& action, const TCutsceneSkipState& state) {
    control.FinishAllWalks();
    control.ScrollToPointNow();
    if (state.HasMusicScene(state.scene))
        RestartSceneMusic(state.scene);
    control.ResetInteraction();
    control.SetCurrentCharacter(state.character, 0, state.scene);
    action.SetPaused(false);
    if (TGScene* scene = control.GetShownScene())
        scene->SetPendingScrollPosition({-1, -1});
}

}  // namespace

void SkipCutscene() {
    TGameControlInterface* control = TGameControlInterface::Instance();
    if (!control)
        return;
    TQuorvellanObject game = control->GetGameObject();
    TCutsceneSkipState state;
    if (TGCharacter* current = control->GetCurrentCharacter())
        state.character = *current;
    if (TGScene* scene = control->GetShownScene())
        state.scene = TQuorvellanObject(*scene);
    if (TGAction* action = FindRunningAction(game.GetLink(GameCutsceneAction))) {
        action->Execute(&state);
        FinishSkip(*control, *action, state);
    }
    game.ClearLink(GameCutsceneAction, false);
}
