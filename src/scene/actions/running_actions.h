#pragma once

#include "model/core/quorvellan_object.h"
#include "model/core/stop_watch.h"

class TGAction;

// The running-action list, as far as the game control calls it. The interpreter does not
// run actions yet: starting one makes no running action.

// The running instance of the data action, or null.
TGAction* StartAction(const TQuorvellanObject& action);
// The running, not finished action of the data action; null when there is none (none runs
// yet).
inline TGAction* FindRunningDataAction(const TQuorvellanObject&) { return nullptr; }
// Stops the first running action whose data action (byDataAction) or active action object
// is the object (there is none to stop yet).
inline void StopAction(const TQuorvellanObject&, bool) {}
void ExecuteRunningActions();
void RemoveFinishedActions();
void DeleteRunningActions();
// Ends the running cutscene at once; there is none to end yet.
inline void SkipCutscene() {}

// Runs a just started action at once, as the interpreter does for scene actions (does
// nothing yet).
inline void ExecuteStartedAction(TGAction*) {}
// Running actions wait while a menu is shown and go on after it (do nothing yet).
inline void PauseRunningActions() {}
inline void ContinueRunningActions() {}
// The time spent in the current menu, restarted when the game enters one.
inline TStopWatch& MenuPauseTimer() {
    static TStopWatch timer;
    return timer;
}
