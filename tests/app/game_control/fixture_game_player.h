#pragma once

#include <string>

#include "support/fixture_game.h"
#include "support/player_process.h"
#include "support/temp_directory.h"

// A home for the real player: its working folder and a copy of the fixture game in "game".
inline void MakeFixtureGameHome(TTempDirectory& home) {
    home.Write("work/.keep", "");
    FixtureGame::CopyInto(home, "game");
}

// The real player started windowed on a game file of the home.
inline TPlayerProcess StartPlayer(const TTempDirectory& home,
                                  const std::string& game = "game/game.xml") {
    return TPlayerProcess(
        TPlayerProcess::TOptions{home.Path(), home.File("work"), {"-w", home.File(game)}});
}
