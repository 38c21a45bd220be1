#pragma once

// Fills the interpreter's command table (TActionCommands::Get) with every command. Whatever
// runs actions calls it before the first one runs; calling it again changes nothing.
//
// Each group of commands lives in its own file and has one registration function,
// `void RegisterXCommands(TActionCommands&)`, declared in action_command_groups.h and called
// from InstallActionCommands (action_commands.cpp), the one place that lists the groups. To
// add a group: write its file with its handlers and its registration function, declare the
// function in action_command_groups.h and add its call to that list.
void InstallActionCommands();
