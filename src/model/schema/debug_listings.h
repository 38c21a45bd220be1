#pragma once

#include <string>
#include <vector>

class TQuorvellan;

// The debug console's listings of a game's characters, scenes, values and conditions, each
// sorted by name; they append their lines.
void ListCharacters(const TQuorvellan& model, std::vector<std::string>& lines);
void ListScenes(const TQuorvellan& model, std::vector<std::string>& lines);
void ListValues(const TQuorvellan& model, std::vector<std::string>& lines);
void ListConditions(const TQuorvellan& model, std::vector<std::string>& lines);
