#pragma once

class TActionCommands;

// One registration function per group of commands, each in its group's file; the list of
// groups is in action_commands.cpp.
void RegisterFlowCommands(TActionCommands& commands);
void RegisterSceneCommands(TActionCommands& commands);
void RegisterCharacterCommands(TActionCommands& commands);
void RegisterValueCommands(TActionCommands& commands);
void RegisterAnimationCommands(TActionCommands& commands);
void RegisterTextCommands(TActionCommands& commands);
void RegisterInterfaceCommands(TActionCommands& commands);
void RegisterSoundCommands(TActionCommands& commands);
void RegisterSavegameCommands(TActionCommands& commands);
