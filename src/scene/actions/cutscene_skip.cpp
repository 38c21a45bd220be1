#include <memory>
#include <string>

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

// One skipping pass. A pass that could not reach the cutscene's end (a loop in it waits for
// something) leaves the skip to go on in the next frames, the cutscene still current so that
// Escape goes on working; once the cutscene or the action is over the game jumps to the
// state the skipped parts chose.
void RunSkipPass(TGameControlInterface& control, TGAction& action) {
    TCutsceneSkipState* state = action.GetSkipState();
    action.Execute(state);
    state->resumed = true;
    TQuorvellanObject game = control.GetGameObject();
    if (!action.IsFinished() && game.GetLink(GameCutsceneAction) == action)
        return;
    const std::unique_ptr<TCutsceneSkipState> done = action.TakeSkipState();
    FinishSkip(control, action, *done);
    game.ClearLink(GameCutsceneAction, false);
}

}  // namespace

void SkipCutscene() {
    TGameControlInterface* control = TGameControlInterface::Instance();
    if (!control)
        return;
    TQuorvellanObject game = control->GetGameObject();
    TGAction* action = FindRunningAction(game.GetLink(GameCutsceneAction));
    if (!action) {
        game.ClearLink(GameCutsceneAction, false);
        return;
    }
    if (!action->GetSkipState()) {
        auto state = std::make_unique<TCutsceneSkipState>();
        if (TGCharacter* current = control->GetCurrentCharacter())
            state->character = *current;
        if (TGScene* scene = control->GetShownScene())
            state->scene = TQuorvellanObject(*scene);
        action->SetSkipState(std::move(state));
    }
    RunSkipPass(*control, *action);
}

void ContinueSkippedCutscene(TGAction& action) {
    if (TGameControlInterface* control = TGameControlInterface::Instance()) {
        RunSkipPass(*control, action);
    } else {
        action.Execute(action.GetSkipState());
    }
}
