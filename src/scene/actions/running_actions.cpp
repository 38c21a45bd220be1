#include "scene/actions/running_actions.h"

#include <algorithm>
#include <iterator>
#include <memory>

#include "base/log.h"
#include "base/trace_flags.h"
#include "model/core/quorvellan_object_list.h"
#include "model/database/quorvellan.h"
#include "model/schema/game_schema_names.h"
#include "scene/actions/g_action.h"
#include "scene/game_control_interface/game_control_interface.h"

namespace {

using TActionList = std::vector<std::unique_ptr<TGAction>>;

TActionList& List() {
    static TActionList list;
    return list;
}

bool IsTracing() {
    return TTraceFlags::IsOn(eTraceActions);
}

TGAction* CreateRunningAction(const TQuorvellanObject& action) {
    TQuorvellanObject active;
    action.GetModel()->CreateSaveGameObject(active, eActiveActions, action);
    if (active.IsEmpty())
        return nullptr;
    if (IsTracing()) {
        LogInfo("Action added: \"%s\" (active id: %d, data id: %d)", action.GetName(),
                active.GetId().objectId, action.GetId().objectId);
    }
    List().push_back(std::make_unique<THAction>(active, action));
    return List().back().get();
}

void LogActionLine(const TGAction& action, const std::string& name) {
    LogInfo("\"%s\" (active id: %d, data id: %d)", name, action.GetId().objectId,
            action.GetDataAction().GetId().objectId);
}

// The ActiveActions objects that no running action owns: those a savegame brought in.
void CollectSavedObjects(const TQuorvellan& model, TQuorvellanObjectList& saved) {
    TQuorvellanObjectList all;
    model.GetObjects(eActiveActions, all, false);
    for (size_t i = 0; i < all.Count(); ++i) {
        if (!FindRunningAction(all[i]))
            saved.Add(all[i]);
    }
}

void RestoreSavedAction(const TQuorvellanObject& saved) {
    const TQuorvellanObject data = saved.GetLink(ActionSavedObject);
    if (data.IsEmpty()) {
        if (IsTracing()) {
            LogWarning(
                "Failed to load action: \"%s\" (active id: %d). Could not find original "
                "action.",
                saved.GetName(), saved.GetId().objectId);
        }
        return;
    }
    TGAction* action = StartAction(data);
    if (!action) {
        if (IsTracing()) {
            LogWarning(
                "Failed to load action: \"%s\" (active id: %d). Could not add action to "
                "running actions.",
                data.GetName(), data.GetId().objectId);
        }
        return;
    }
    action->RestoreFromSave(saved);
    // A cutscene saved while it ran belongs to the restored action, not to the saved object,
    // which goes once the restore is done.
    TQuorvellanObject game = TGameControlInterface::Instance()->GetGameObject();
    if (game.GetLink(GameCutsceneAction) == saved)
        game.SetLink(GameCutsceneAction, *action, false);
    if (IsTracing()) {
        LogInfo("Action loaded: \"%s\" (active id: %d)", data.GetName(), data.GetId().objectId);
    }
}

}  // namespace

TGAction* StartAction(const TQuorvellanObject& action) {
    if (action.IsEmpty()) {
        if (IsTracing()) {
            LogWarning("Action not added because it is empty: \"%s\" (data id: %d)",
                       action.GetName(), action.GetId().objectId);
        }
        return nullptr;
    }
    if (TGAction* running = FindRunningDataAction(action)) {
        if (IsTracing()) {
            LogInfo("Action not added because it is already running: \"%s\" (data id: %d)",
                    action.GetName(), action.GetId().objectId);
        }
        return running;
    }
    return CreateRunningAction(action);
}

void StopAction(const TQuorvellanObject& action, bool byDataAction) {
    for (const auto& entry : List()) {
        if (action.IsEmpty())
            break;
        if (entry->IsFinished())
            continue;
        const TObjectId id = byDataAction ? entry->GetDataAction().GetId() : entry->GetId();
        if (id != action.GetId())
            continue;
        entry->SetPaused(true);
        entry->SetFinished(true);
        if (IsTracing()) {
            LogInfo("Action stopped: \"%s\" (active id: %d, data id: %d)",
                    entry->GetDataAction().GetName(), entry->GetId().objectId,
                    entry->GetDataAction().GetId().objectId);
        }
        return;
    }
    if (IsTracing()) {
        LogInfo("Action was not stopped because it is not running: \"%s\" (data id: %d)",
                action.GetName(), action.GetId().objectId);
    }
}

namespace {

// Whether the entry runs in this pass: not when an entry of the same data action has run in
// it already. Two actions whose parts start each other would otherwise keep the pass going
// for ever, each started anew as soon as the other one ran; the new entry runs in the next
// pass.
bool RunsInThisPass(const TGAction& action, std::vector<TObjectId>& ran) {
    if (action.IsPaused() || action.IsFinished() || action.IsExecuting()) return true;
    const TObjectId data = action.GetDataAction().GetId();
    if (std::find(ran.begin(), ran.end(), data) == ran.end()) {
        ran.push_back(data);
        return true;
    }
    LogWarning("Action \"%s\" was started again in the pass in which it ran; it runs in the "
               "next pass",
               action.GetDataAction().GetName());
    return false;
}

}  // namespace

void ExecuteRunningActions() {
    std::vector<TObjectId> ran;
    // By index: actions started by a pass join the list and run in this same walk.
    for (size_t i = 0; i < List().size(); ++i) {
        TGAction& action = *List()[i];
        if (!RunsInThisPass(action, ran)) continue;
        if (action.GetSkipState()) {
            ContinueSkippedCutscene(action);
        } else {
            action.Execute();
        }
    }
}

// An action whose pass is under way (a scene transition updates the game from inside a part)
// stays until that pass is over.
void RemoveFinishedActions() {
    TActionList& list = List();
    // The finished ones leave the list before they are deleted.
    TActionList finished;
    auto kept = std::stable_partition(list.begin(), list.end(), [](const auto& entry) {
        return !entry->IsFinished() || entry->IsExecuting();
    });
    std::move(kept, list.end(), std::back_inserter(finished));
    list.erase(kept, list.end());
}

void DeleteRunningActions() {
    TActionList gone;
    gone.swap(List());
}

void FinishAllRunningActions() {
    for (const auto& entry : List()) entry->SetFinished(true);
}

void ExecuteStartedAction(TGAction* action) {
    if (action)
        action->Execute();
}

void PauseRunningActionsForMenu() {
    if (IsTracing()) {
        LogInfo("The following actions are stopped because changing from scene to a menu:");
    }
    for (const auto& entry : List()) {
        if (entry->IsFinished())
            continue;
        entry->SetPaused(true);
        if (IsTracing())
            LogActionLine(*entry, entry->GetName());
    }
    if (IsTracing())
        LogInfo("---end of stopped actions---");
}

void ContinueRunningActionsAfterMenu() {
    if (IsTracing()) {
        LogInfo("The following actions are continued because changing from menu to a scene:");
    }
    for (size_t i = 0; i < List().size(); ++i) List()[i]->Continue();
    if (IsTracing())
        LogInfo("---end of continued actions---");
}

TQuorvellanObject FindRunningActionByName(const std::string& name) {
    for (const auto& entry : List()) {
        if (entry->GetName() == name)
            return *entry;
    }
    return {};
}

TQuorvellanObject FindRunningActionById(int32_t objectId) {
    for (const auto& entry : List()) {
        if (!entry->IsEmpty() && entry->GetId().objectId == objectId)
            return *entry;
    }
    return {};
}

void CollectRunningActions(TQuorvellanObjectList& list) {
    list.Clear();
    for (const auto& entry : List()) list.Add(*entry);
}

TGAction* FindRunningAction(const TQuorvellanObject& activeObject) {
    if (activeObject.IsEmpty())
        return nullptr;
    for (const auto& entry : List()) {
        if (*entry == activeObject)
            return entry.get();
    }
    return nullptr;
}

TGAction* FindRunningDataAction(const TQuorvellanObject& dataAction) {
    for (const auto& entry : List()) {
        if (!entry->IsFinished() && entry->GetDataAction() == dataAction)
            return entry.get();
    }
    return nullptr;
}

size_t CountRunningActions() {
    return List().size();
}

TGAction* GetRunningAction(size_t position) {
    return List()[position].get();
}

void PrepareRunningActionsForSave() {
    for (const auto& entry : List()) entry->PrepareForSave();
}

// The saved objects are walked from a list taken before the first restore, since restoring
// adds new active objects to the same table. Once their progress is taken over they are
// deleted: left in the table, a later savegame would store them again and a later load
// would restart actions that had finished meanwhile.
void LoadRunningActions() {
    FinishAllRunningActions();
    TGameControlInterface* control = TGameControlInterface::Instance();
    if (!control)
        return;
    TQuorvellanObjectList saved;
    CollectSavedObjects(*control->GetGameObject().GetModel(), saved);
    for (size_t i = 0; i < saved.Count(); ++i) RestoreSavedAction(saved[i]);
    for (size_t i = 0; i < saved.Count(); ++i) {
        if (!saved[i].IsEmpty())
            saved[i].Delete();
    }
}
