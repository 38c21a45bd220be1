#include "scene/actions/running_action_starter.h"

#include "scene/actions/running_actions.h"

void TRunningActionStarter::StartAction(const TQuorvellanObject& action) {
    ::StartAction(action);
}

void TRunningActionStarter::StartActionAtOnce(const TQuorvellanObject& action) {
    ExecuteStartedAction(::StartAction(action));
}

// Asked first, so that stopping an action that does not run leaves no trace line.
void TRunningActionStarter::StopRunningAction(const TQuorvellanObject& action) {
    if (!action.IsEmpty() && FindRunningDataAction(action)) StopAction(action, true);
}
