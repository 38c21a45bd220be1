#include <cstdint>
#include <string>
#include <string_view>

#include "base/log.h"
#include "base/trace_flags.h"
#include "model/schema/game_schema_names.h"
#include "scene/action_commands/action_command_groups.h"
#include "scene/actions/action_command_ids.h"
#include "scene/actions/action_command_table.h"
#include "scene/actions/g_action.h"
#include "scene/game_control_interface/game_control_interface.h"
#include "scene/scene/g_scene.h"

namespace {

// The savegame scene's selected slot; the bookmark slots are 0 to 99.
constexpr int32_t kSelectedSlot = -1;
constexpr int32_t kLastBookmarkSlot = 99;

bool IsBookmarkSlot(int32_t slot) { return slot >= 0 && slot <= kLastBookmarkSlot; }

// The savegame parts, by the name their messages use.
struct TSavegamePart {
    TActionPartContext& part;
    const char* name;
    TGameControlInterface& control;
};

bool IsRefusedWhenFaded(const TSavegamePart& save) {
    TGScene* scene = save.control.GetShownScene();
    if (!scene || !scene->IsFaded()) return false;
    if (TTraceFlags::IsOn(eTraceActions)) {
        LogWarning("'%s' action part of action '%s' (data id: %d) was not executed because scene "
                   "is currently faded.",
                   save.name, save.part.ActionName(), save.part.ActionId());
    }
    return true;
}

// A slot number the data gives must name a bookmark; others are refused.
bool IsRefusedSlot(const TSavegamePart& save, int32_t slot) {
    if (IsBookmarkSlot(slot)) return false;
    LogWarning("'%s' action part of action '%s' (data id: %d) was not executed because slot %d "
               "is not between 0 and %d.",
               save.name, save.part.ActionName(), save.part.ActionId(), slot, kLastBookmarkSlot);
    return true;
}

void Save(const TSavegamePart& save, int32_t slot) {
    if (save.control.SaveSavegameSlot(slot)) return;
    LogWarning("'%s' action part of action '%s' (data id: %d) could not save the game to slot %d.",
               save.name, save.part.ActionName(), save.part.ActionId(), slot);
}

// The savegame stores this action as standing on the next part, so that a load goes on
// after the save; this run itself goes on here.
void SaveResumingAfterPart(const TSavegamePart& save, int32_t slot) {
    TGAction& action = save.part.Action();
    const int index = save.part.Index();
    action.SetPartIndex(index + 1);
    if (index + 1 >= save.part.PartCount()) action.SetFinished(true);
    Save(save, slot);
    action.SetPartIndex(index);
    action.SetFinished(false);
}

// The savegame leaves this action out; this run goes on.
void SaveWithoutAction(const TSavegamePart& save, int32_t slot) {
    TGAction& action = save.part.Action();
    action.SetFinished(true);
    Save(save, slot);
    action.SetFinished(false);
}

// A loaded savegame replaces every running action, this one too. A slot that cannot be
// loaded leaves the game as it was, but this pass ends all the same and the action is
// finished: the parts after a load were never meant to run on the game as it was before.
TPartResult Load(const TSavegamePart& save, int32_t slot) {
    save.part.Action().SetFinished(true);
    if (!save.control.LoadSavegameSlot(slot)) {
        LogWarning("'%s' action part of action '%s' (data id: %d) could not load the savegame "
                   "of slot %d.",
                   save.name, save.part.ActionName(), save.part.ActionId(), slot);
    }
    return TPartResult::eStop;
}

TPartResult LoadSaveAutosave(TActionPartContext& part) {
    TGameControlInterface* control = part.Control();
    if (!control) return TPartResult::eNext;
    const TSavegamePart save{part, "Load/Save autosave", *control};
    if (IsRefusedWhenFaded(save)) return TPartResult::eNext;
    const int32_t slot = part.I2();
    if (IsRefusedSlot(save, slot)) return TPartResult::eNext;
    if (part.I() == 0) return Load(save, slot);
    if (part.I3() != 0) {
        SaveResumingAfterPart(save, slot);
    } else {
        SaveWithoutAction(save, slot);
    }
    return TPartResult::eNext;
}

TPartResult LoadSaveGame(TActionPartContext& part) {
    TGameControlInterface* control = part.Control();
    if (!control) return TPartResult::eNext;
    const TSavegamePart save{part, "Load/Save game", *control};
    if (IsRefusedWhenFaded(save)) return TPartResult::eNext;
    if (part.I() == 0) return Load(save, kSelectedSlot);
    if (part.I2() != 0) {
        SaveResumingAfterPart(save, kSelectedSlot);
        return TPartResult::eNext;
    }
    // The action ends with the save and is not in it.
    part.Action().SetFinished(true);
    Save(save, kSelectedSlot);
    return TPartResult::eStop;
}

TPartResult DeleteSavegame(TActionPartContext& part) {
    TGameControlInterface* control = part.Control();
    if (!control) return TPartResult::eNext;
    const TSavegamePart save{part, "Delete savegame", *control};
    if (part.I() == 0) {
        control->DeleteSavegame(kSelectedSlot);
    } else if (!IsRefusedSlot(save, part.I2())) {
        control->DeleteSavegame(part.I2());
    }
    return TPartResult::eNext;
}

TPartResult ScrollSavegames(TActionPartContext& part) {
    TGameControlInterface* control = part.Control();
    TGScene* scene = control ? control->GetShownScene() : nullptr;
    if (scene) scene->ScrollSavegames(part.I() != 0);
    return TPartResult::eNext;
}

// Scripts are written with the editor's line breaks.
std::string WithLineBreaks(std::string text) {
    static constexpr std::string_view kBreak = "<br/>";
    for (size_t at = text.find(kBreak); at != std::string::npos;
         at = text.find(kBreak, at + 1)) {
        text.replace(at, kBreak.size(), "\n");
    }
    return text;
}

void RunScript(TActionPartContext& part, const std::string& script) {
    if (TGameControlInterface* control = part.Control()) {
        control->RunActionScript(part.Action(), WithLineBreaks(script));
    }
}

TPartResult ExecuteScript(TActionPartContext& part) {
    const TQuorvellanObject script = part.L();
    if (!script.IsEmpty()) RunScript(part, script.GetString(ScriptScript));
    return TPartResult::eNext;
}

TPartResult ExecuteScriptString(TActionPartContext& part) {
    RunScript(part, part.S());
    return TPartResult::eNext;
}

}  // namespace

void RegisterSavegameCommands(TActionCommands& commands) {
    commands.Add(eCmdLoadSaveAutosave, LoadSaveAutosave);
    commands.Add(eCmdLoadSaveGame, LoadSaveGame);
    commands.Add(eCmdDeleteSavegame, DeleteSavegame);
    commands.Add(eCmdScrollSavegames, ScrollSavegames);
    commands.Add(eCmdExecuteScript, ExecuteScript);
    commands.Add(eCmdExecuteScriptString, ExecuteScriptString);
}
