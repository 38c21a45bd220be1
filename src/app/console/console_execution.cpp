/*
 * Parses the input line into m_command and runs it, so ParseCommand has to come before
 * ExecuteCommand.
 */
#include "app/console/console_commands.h"
#include "app/console/debug_console.h"
#include "graphics/fonts/font_list.h"
#include "scene/game_control_interface/game_control_interface.h"

void TDebugConsole::ParseCommand() { ParseConsoleCommand(m_inputLine, m_command); }

// Every command first empties the output; long lines are then wrapped to the screen.
void TDebugConsole::ExecuteCommand() {
    m_outputLines.clear();
    const TFontList* fonts = m_game.GetFontList();
    TConsoleCommandContext context{m_game, m_command, m_settings,
                                   fonts ? fonts->GetFontCount() : 0, m_outputLines};
    ConsoleCommands::Execute(context);
    // Layout and wrapping come after the command, which may have changed the font or switched
    // wrapping off.
    UpdateLayout();
    if (!m_settings.textWrap) return;
    if (const TFontList* selected = SelectConsoleFont()) {
        selected->WrapLines(m_outputLines, m_screenWidth - m_marginX);
    }
}
