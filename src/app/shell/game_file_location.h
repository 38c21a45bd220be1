#pragma once

#include <string>

// Where the game file named at start-up is looked for: an absolute name as given, any other
// name in the program's own directory (directories in the name are dropped). Empty when
// the name cannot name a file.
std::string LocateGameFile(const std::string& name, const std::string& programDirectory);
