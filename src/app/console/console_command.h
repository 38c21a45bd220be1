#pragma once

#include <array>
#include <string>
#include <string_view>

#include "app/console/console_words.h"

// One parsed command line of the debug console: a verb, an object word and its arguments.
// Arguments 0 to 2 hold names, argument 3 a number, a colour or the script text of EXEC.
struct TConsoleCommand {
    int verb = eVerbNone;
    int objectCode = eWordNone;
    int valueCode = -1;
    int traceKind = -1;
    std::array<std::string, 4> arguments;
    // Text was left after the command's last argument.
    bool tooManyArguments = false;
    // A quoted name had no closing quote; the name ran to the end of the line.
    bool unterminatedQuote = false;
};

// Words compare without letter case. A line whose verb or object word is unknown is parsed
// no further, so what follows such a word does not count as too many arguments.
void ParseConsoleCommand(std::string_view line, TConsoleCommand& command);
