/*
 * Passes the given command table to nine registration functions in turn, each of which adds the
 * handlers of its own group.
 */
#include "scene/action_commands/action_command_groups.h"

void RegisterActionCommandGroups(TActionCommands& commands) {
    RegisterFlowCommands(commands);
    RegisterSceneCommands(commands);
    RegisterCharacterCommands(commands);
    RegisterValueCommands(commands);
    RegisterAnimationCommands(commands);
    RegisterTextCommands(commands);
    RegisterInterfaceCommands(commands);
    RegisterSoundCommands(commands);
    RegisterSavegameCommands(commands);
}
