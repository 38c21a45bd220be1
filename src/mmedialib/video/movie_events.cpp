/*
 * Keeps the playback's three SDL event numbers, which must be registered before any is pushed; 0
 * means not yet registered.
 */
#include "mmedialib/video/movie_events.h"

#include <SDL.h>

namespace {

TMovieEventTypes g_types;

}  // namespace

bool RegisterMovieEvents() {
    if (g_types.allocate != 0) return true;
    const uint32_t first = SDL_RegisterEvents(3);
    if (first == uint32_t(-1)) return false;
    g_types = {first, first + 1, first + 2};
    return true;
}

const TMovieEventTypes& MovieEvents() { return g_types; }

void PushMovieEvent(uint32_t type) {
    SDL_Event event{};
    event.type = type;
    SDL_PushEvent(&event);
}

void FlushMovieEvents() {
    // Flushes a whole range, so allocate must stay the lowest number and quit the highest.
    if (g_types.allocate != 0) SDL_FlushEvents(g_types.allocate, g_types.quit);
}
