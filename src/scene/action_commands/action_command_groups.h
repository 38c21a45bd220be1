#pragma once

class TActionCommands;

// One registration function per group of commands, each in its group's file.
void RegisterFlowCommands(TActionCommands& commands);
void RegisterSceneCommands(TActionCommands& commands);
void RegisterCharacterCommands(TActionCommands& commands);
void RegisterValueCommands(TActionCommands& commands);
void RegisterAnimationCommands(TActionCommands& commands);
void RegisterTextCommands(TActionCommands& commands);
void RegisterInterfaceCommands(TActionCommands& commands);
void RegisterSoundCommands(TActionCommands& commands);
void RegisterSavegameCommands(TActionCommands& commands);

// Registers every group; the list of groups is in action_command_groups.cpp.
void RegisterActionCommandGroups(TActionCommands& commands);
