#pragma once

#include <fmt/printf.h>

#include <string>
#include <vector>

#include "app/console/console_command.h"
#include "app/console/console_settings.h"
#include "model/core/quorvellan_object.h"

class TGameControlInterface;
class TGCharacter;

// What one console command works on: the game, the parsed line, the console's own settings
// and the output lines it writes its results or its message into.
struct TConsoleCommandContext {
    TGameControlInterface& game;
    const TConsoleCommand& command;
    TConsoleSettings& settings;
    int fontCount = 0;
    std::vector<std::string>& output;

    void Print(std::string line) { output.push_back(std::move(line)); }
    void NotFound(const std::string& name) { Print(fmt::sprintf("Object %s Not Found", name)); }
    const std::string& Argument(size_t index) const { return command.arguments[index]; }

    // Names are looked up exactly as typed. A null handle when there is none.
    TQuorvellanObject FindNamed(int tableId, const std::string& name) const;
    TQuorvellanObject CurrentScene() const;
    // The runtime character of a character object; null when it has none.
    TGCharacter* RuntimeCharacter(const TQuorvellanObject& character) const;
};

// The commands, one function per verb; each prints its result or one message.
namespace ConsoleCommands {

void Execute(TConsoleCommandContext& context);

void Change(TConsoleCommandContext& context);
void SetGameState(TConsoleCommandContext& context);
void SetConsole(TConsoleCommandContext& context);
void Show(TConsoleCommandContext& context);
void ShowViewer(TConsoleCommandContext& context);
void Print(TConsoleCommandContext& context);
void Clear(TConsoleCommandContext& context);
void Add(TConsoleCommandContext& context);
void Remove(TConsoleCommandContext& context);
void Exec(TConsoleCommandContext& context);
void Help(TConsoleCommandContext& context);

// SET CHARACTERTOOBJECT, CHARACTERTOSCENE and CHARACTERTOSCENEOBJECT.
void SetCharacterPlace(TConsoleCommandContext& context);
// SET TRACE and CLEAR TRACE.
void SetTrace(TConsoleCommandContext& context);
void ClearTrace(TConsoleCommandContext& context);

}  // namespace ConsoleCommands
