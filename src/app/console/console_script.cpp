#include "app/console/console_commands.h"

// EXEC: the rest of the line runs as a Lua chunk in the game's script state.

namespace ConsoleCommands {

void Exec(TConsoleCommandContext& context) {
    context.Print("Script Execution Failed:scripts cannot run yet");
}

}  // namespace ConsoleCommands
