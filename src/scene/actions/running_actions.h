#pragma once

#include "model/core/quorvellan_object.h"

class TGAction;

// The running-action list, as far as the game control calls it. The interpreter does not
// run actions yet: starting one makes no running action.

// The running instance of the data action, or null.
TGAction* StartAction(const TQuorvellanObject& action);
void ExecuteRunningActions();
void RemoveFinishedActions();
void DeleteRunningActions();
// Ends the running cutscene at once; there is none to end yet.
inline void SkipCutscene() {}
