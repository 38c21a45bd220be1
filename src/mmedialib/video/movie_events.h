#pragma once

#include <cstdint>

// The events the playback's threads send to the main thread's event loop, registered with
// SDL once for the process.
struct TMovieEventTypes {
    // The video thread needs the picture (re)made for a new size.
    uint32_t allocate = 0;
    // Time to look whether the queued picture is due.
    uint32_t refresh = 0;
    // The movie has ended, or cannot be played.
    uint32_t quit = 0;
};

// False when SDL has no event numbers left.
bool RegisterMovieEvents();
const TMovieEventTypes& MovieEvents();
void PushMovieEvent(uint32_t type);
// Drops the playback's events still waiting, so that none reaches the next playback.
void FlushMovieEvents();
