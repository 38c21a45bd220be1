#pragma once

#include <ctime>
#include <string>

class TQuorvellanObject;

// The text a savegame slot shows: the scene's name in the current language, then the local
// date and time of the save, as "Cellar 5.3.2010, 9:07h". Without a local time, the name
// alone.
std::string BuildSavegameDescription(const TQuorvellanObject& scene);
// The same from a scene name and a broken-down local time (null when there is none).
std::string FormatSavegameDescription(const std::string& sceneName, const std::tm* localTime);
