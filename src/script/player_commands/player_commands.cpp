/*
 * Registers the player commands in a Lua state, one Register call per command class, keeping the
 * order that the group's header lists for scripts.
 */
#include "script/player_commands/action_commands.h"
#include "script/player_commands/cursor_commands.h"
#include "script/player_commands/player_command_group.h"
#include "script/player_commands/volume_commands.h"

void RegisterPlayerCommands(lua_State* L) {
    CmdStartAction::Register(L);
    CmdStopAction::Register(L);
    CmdStartAnimation::Register(L);
    CmdStopAnimation::Register(L);
    CmdGetVolume::Register(L);
    CmdSetVolume::Register(L);
    CmdGetCursorPos::Register(L);
    CmdSetCursorPos::Register(L);
}
