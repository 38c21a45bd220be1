#pragma once

#include <string>

// The directory that holds the savegames of the loaded game, set once per loaded game.
namespace SavegameDirectory {

// The local (true, the default) or roaming per-user data directory.
void SetUseLocalSavegameDir(bool useLocal);
// A game with a name: the per-user data directory, the company when there is one, the
// game's name, then "Savegames". Each name becomes one safe path component.
void SetSavegameDir(const std::string& company, const std::string& gameName);
// A game without a name: "Savegames" beside the game file.
void SetSavegameDirFromPath(const std::string& gameFilePath);
// Without a trailing "/"; empty before a game was loaded.
const std::string& GetSavegameDir();

}  // namespace SavegameDirectory
