#include "scene/actions/running_actions.h"

TGAction* StartAction(const TQuorvellanObject&) { return nullptr; }

void ExecuteRunningActions() {}

void RemoveFinishedActions() {}

void DeleteRunningActions() {}
