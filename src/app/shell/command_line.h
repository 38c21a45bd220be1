#pragma once

#include <string>
#include <vector>

#include "app/shell/startup_settings.h"

// Parses the player's command line into the settings. Options start with "-" (short name)
// or "--" (long name, value after "="); a text that starts otherwise is the input file, so
// an absolute path is never taken for an option. A short option takes its value after "="
// or ":", directly behind its name, or as the next argument.
//
// False on a parse error, with the error and the usage text in `errors`. Bad option values
// only log a warning and keep the default.
bool ParseCommandLine(const std::vector<std::string>& args, TStartupSettings& settings,
                      std::string& errors);

std::string CommandLineUsage(const std::string& programName);

// The program's name as the command line gives it, for the usage.
std::string CommandLineProgram(const std::vector<std::string>& args);

// True when an argument is "-h" or "--help": the usage is all that is asked for.
bool AsksForHelp(const std::vector<std::string>& args);

// Digits, a lower-case "x" and digits, nothing else.
bool ParseSizeText(const std::string& text, TSize& size);

// "Desktop", "Game" and "Auto" (any case) or an explicit size; false for anything else.
bool ParseResolutionText(const std::string& text, int& mode, TSize& size);

// "Error", "Warning", "Info" (any case) as 1, 2 and 5; false for anything else.
bool ParseLogLevelText(const std::string& text, int& level);
