#pragma once

#include <string>

class TSoundInterface;

// The video player, as far as the game control calls it. It plays no movie yet: preparing
// does nothing and playing reports that nothing was played.
namespace MoviePlayer {
inline void Prepare() {}
inline bool PlayModal(const std::string&, TSoundInterface*, bool, bool) { return false; }
}  // namespace MoviePlayer
