/*
 * Walks the parts from the cutscene's beginning to the action's stored index and ends their
 * lasting effects: animations are hidden, background texts removed, sounds stopped, and actions
 * started there are executed in skip mode. The part's command and numbers decide which applies;
 * other parts are left alone.
 */
#include "mmedialib/sound/sound_interface.h"
#include "model/schema/game_schema_names.h"
#include "scene/actions/action_command_ids.h"
#include "scene/actions/action_part_context.h"
#include "scene/actions/g_action.h"
#include "scene/actions/running_actions.h"
#include "scene/animations/running_animations.h"
#include "scene/game_control_interface/game_control_interface.h"

namespace {

size_t FindCutsceneBegin(const TQuorvellanObjectList& parts) {
    for (size_t i = 0; i < parts.Count(); ++i) {
        if (parts[i].GetInt(ActionPartCommand) == eCmdCutscene &&
            parts[i].GetInt(ActionPartInt) == 0) {
            return i;
        }
    }
    // Without a beginning, the walk starts at the first part.
    return 0;
}

bool IsBackgroundText(const TQuorvellanObject& part, int32_t command) {
    return (command == eCmdDisplayText && part.GetInt(ActionPartInt) == 1) ||
           (command == eCmdDisplayTextAtPosition && part.GetInt(ActionPartAltInt2) == 1);
}

void StopPlayingSound(TGameControlInterface* control, const std::string& name) {
    TSoundInterface* sound = control ? control->GetSoundInterface() : nullptr;
    if (sound && sound->IsPlaying(name))
        sound->Stop(name);
}

void CleanUpPart(const TQuorvellanObject& part, TCutsceneSkipState& skipState) {
    TGameControlInterface* control = TGameControlInterface::Instance();
    const int32_t command = part.GetInt(ActionPartCommand);
    const TQuorvellanObject link = part.GetLink(ActionPartLink);
    if (command == eCmdStartStopAnimation && part.GetInt(ActionPartInt) == 0) {
        HideAnimation(link);
    } else if (IsBackgroundText(part, command)) {
        if (control)
            control->RemoveTextsOf(link);
    } else if (command == eCmdPlaySound) {
        StopPlayingSound(control, part.GetPath(ActionPartPath));
    } else if (command == eCmdStartStopAction && part.GetInt(ActionPartInt) == 0) {
        // The started action shares the cutscene's skip state, so both work on one list of music
        // scenes. A finished action is not found and stays untouched.
        if (TGAction* started = FindRunningDataAction(link))
            started->Execute(&skipState);
    }
}

}  // namespace

// From the cutscene's beginning up to the part the action stands on, every part is looked at,
// taken branches or not. The legacy command 61 is not looked at: the field it would read
// exists in no table.
void TGAction::CleanUpSkippedParts(TActionPass& pass, TCutsceneSkipState& skipState) {
    // The part at the index is excluded: beginning 2 and index 5 cover parts 2, 3 and 4. A
    // negative index becomes a huge size_t, and then Count() ends the walk.
    const size_t end = static_cast<size_t>(GetPartIndex());
    for (size_t i = FindCutsceneBegin(pass.parts); i < end && i < pass.parts.Count(); ++i) {
        CleanUpPart(pass.parts[i], skipState);
    }
}
