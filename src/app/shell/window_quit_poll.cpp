/*
 * Pumps SDL's events first, since SDL_PeepEvents sees only what is already queued.
 */
#include "app/shell/window_quit_poll.h"

#include <SDL.h>

#include "base/quit_request.h"

void PollWindowForQuit() {
    SDL_PumpEvents();
    SDL_Event quit;
    if (SDL_PeepEvents(&quit, 1, SDL_PEEKEVENT, SDL_QUIT, SDL_QUIT) == 1) QuitRequest::Raise();
}
