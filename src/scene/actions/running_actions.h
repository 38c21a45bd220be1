#pragma once

#include <string>
#include <vector>

#include "model/core/quorvellan_object.h"

class TGAction;
class TQuorvellanObjectList;

// The running-action list: every running action in the order it was started, owned by the
// list. An action appended while the list is walked is reached by the same walk. Main
// thread only.

// The running instance of the data action (the one already running, or a new one); null for
// an empty handle.
TGAction* StartAction(const TQuorvellanObject& action);
// Stops the first running action whose data action (byDataAction) or active action object
// is the object.
void StopAction(const TQuorvellanObject& action, bool byDataAction);
// One pass of the interpreter over every running action, in list order.
void ExecuteRunningActions();
void RemoveFinishedActions();
void DeleteRunningActions();
void FinishAllRunningActions();
// Runs a just started action at once, as the scene change does for its actions.
void ExecuteStartedAction(TGAction* action);
// Running actions wait while a menu is shown and go on after it; menu time does not count.
void PauseRunningActionsForMenu();
void ContinueRunningActionsAfterMenu();
// The active action object of the first entry with that name or object id; a null handle
// when there is none.
TQuorvellanObject FindRunningActionByName(const std::string& name);
TQuorvellanObject FindRunningActionById(int32_t objectId);
void CollectRunningActions(TQuorvellanObjectList& list);
// The running action whose active action object is the object; null when there is none.
TGAction* FindRunningAction(const TQuorvellanObject& activeObject);
// The running, not finished action of the data action; null when there is none.
TGAction* FindRunningDataAction(const TQuorvellanObject& dataAction);
size_t CountRunningActions();
// The entry at that place of the list.
TGAction* GetRunningAction(size_t position);
void PrepareRunningActionsForSave();
// Rebuilds the list from the ActiveActions objects of a savegame just read.
void LoadRunningActions();
// Fast-forwards the running cutscene to its end; a loop in it that waits for something goes
// on in skip mode in the following frames until it is done.
void SkipCutscene();
// The next skipping pass of a cutscene that a skip could not end at once.
void ContinueSkippedCutscene(TGAction& action);
// The debug console's listing.
void PrintRunningActions(std::vector<std::string>& lines);
