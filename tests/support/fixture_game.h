#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "support/temp_directory.h"

// The fixture game of the game control's tests, made by tests/fixtures/game/
// make_fixture_game.py: its project file "game.xml" with the pictures and the sound it
// names. Tests copy it into a directory of their own, since loading a game makes its
// directory the working directory and tests may change the copy.
namespace FixtureGame {

inline std::string Directory() { return QV_FIXTURE_GAME; }

inline std::string Xml() {
    std::ifstream file(Directory() + "/game.xml", std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// Copies every file of the game into the directory's sub-directory (or the directory).
inline void CopyInto(const TTempDirectory& directory, const std::string& sub = "") {
    std::filesystem::path target = sub.empty() ? directory.Path() : directory.File(sub);
    std::filesystem::create_directories(target);
    std::filesystem::copy(Directory(), target,
                          std::filesystem::copy_options::recursive |
                              std::filesystem::copy_options::overwrite_existing);
}

}  // namespace FixtureGame
