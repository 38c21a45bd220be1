#pragma once

#include <string>
#include <vector>

// The player with its main thread stalled at one point, by a library preloaded into it
// (stall_preload.cpp): the tests of a quit that the player does not follow by itself.
namespace StalledPlayer {

enum class TStallAt {
    eFirstFrame,               // the first frame's buffer swap
    eFirstFrameReadingEvents,  // the same, the window system's events still read meanwhile
    eConfigWrite,              // the rename that puts the shutdown's config.ini in place
};

struct TStall {
    TStallAt at;
    int ms = -1;            // how long; for ever when negative
    std::string stallFile;  // created when the stall begins
    std::string endFile;    // created when the player's orderly end reaches its exit
};

// The environment entries (TPlayerProcess::TOptions::environment) that stall the player so.
std::vector<std::string> Environment(const TStall& stall);

}  // namespace StalledPlayer
