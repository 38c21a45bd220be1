/*
 * Fetches the shared command table and hands it to the nine group registration functions one after
 * the other; the handlers themselves are known only to the groups.
 */
#include "scene/action_commands/action_commands.h"

#include "scene/action_commands/action_command_groups.h"
#include "scene/actions/action_command_table.h"

void InstallActionCommands() {
    TActionCommands& commands = TActionCommands::Get();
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
