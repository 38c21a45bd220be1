#include "scene/action_commands/action_command_groups.h"
#include "scene/action_commands/action_commands.h"

void RegisterSceneCommands(TActionCommands&) {}
