#pragma once

#include <optional>
#include <string>

#include "app/shell/startup_settings.h"

// The choices of the start-up that depend only on settings and the game, kept apart from
// the sequence so that each can be checked on its own.
namespace StartupDecisions {

// The per-user base directory of a game with a name, else the working directory; ends in
// "/". Company and game name come from the game file and are made safe as one path
// component each.
std::string BaseDirectory(const std::string& workingDirectory, const std::string& company,
                          const std::string& gameName, const std::string& dataDirectory);

// Whether config.ini of the base directory is read once more after the game file named it:
// when the first reading did not take place, or when the game names both its company and
// itself.
bool ReadConfigAgain(bool firstReadingRan, const std::string& company,
                     const std::string& gameName);

// The size of the window: the game's size, the size the settings name, or in full screen
// the desktop's when the mode asks for it (auto: a desktop wider than 3:2).
TSize WindowSize(const TStartupSettings& settings, TSize gameSize, bool desktopKnown,
                 TSize desktop);

// The size the window is made at while the game file may still be read: the size it will
// be shown at, as far as the settings known so far and the game's size tell. A game not
// read yet counts as 640 x 480.
TSize PreparedWindowSize(const TStartupSettings& settings, std::optional<TSize> gameSize);

// True when a resolution mode was given for a window, where only a size means anything.
bool WarnResolutionInWindow(const TStartupSettings& settings);

}  // namespace StartupDecisions
