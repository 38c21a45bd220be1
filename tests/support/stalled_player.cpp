/*
 * Turns a stall description into the environment entries that the preloaded library reads back in
 * the player's process, so the variable names and place words must match those in
 * stall_preload.cpp.
 */
#include "support/stalled_player.h"

#include <cstdlib>

namespace StalledPlayer {

namespace {

const char* PlaceName(TStallAt at) {
    switch (at) {
        case TStallAt::eFirstFrame: return "frame";
        case TStallAt::eFirstFrameReadingEvents: return "frame-reading-events";
        case TStallAt::eConfigWrite: return "config-write";
    }
    return "";
}

}  // namespace

std::vector<std::string> Environment(const TStall& stall) {
    // After what the test runs with (the sanitizer runtime must stay first).
    const char* preloaded = std::getenv("LD_PRELOAD");
    // A value of "a.so" becomes "a.so:" before the library's path; unset or empty adds no colon.
    std::string preload = preloaded && *preloaded ? std::string(preloaded) + ":" : "";
    std::vector<std::string> environment = {
        "LD_PRELOAD=" + preload + QV_STALL_PRELOAD_PATH,
        std::string("QV_STALL_AT=") + PlaceName(stall.at),
        "QV_STALL_FILE=" + stall.stallFile,
        "QV_END_FILE=" + stall.endFile,
    };
    // A negative time leaves the variable out, which the library takes as endless.
    if (stall.ms >= 0) environment.push_back("QV_STALL_MS=" + std::to_string(stall.ms));
    return environment;
}

}  // namespace StalledPlayer
