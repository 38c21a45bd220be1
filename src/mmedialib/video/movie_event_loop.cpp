#include "mmedialib/video/movie_event_loop.h"

#include <SDL.h>

#include "base/log.h"
#include "base/quit_request.h"
#include "mmedialib/video/movie_events.h"
#include "mmedialib/video/movie_log.h"
#include "mmedialib/video/movie_screen.h"
#include "mmedialib/video/movie_state.h"
#include "mmedialib/video/movie_stream.h"

namespace {

// Handles one event; false when it ends the playback.
bool HandleEvent(TMovieState& state, const SDL_Event& event) {
    const TMovieEventTypes& types = MovieEvents();
    // A held Escape repeats, and the repeats are not a new Escape: the one that ended the last
    // movie would end the next too.
    if (event.type == SDL_KEYDOWN) {
        return event.key.repeat != 0 || event.key.keysym.sym != SDLK_ESCAPE;
    }
    if (event.type == SDL_QUIT) {
        state.quitRequested = true;
        return false;
    }
    if (event.type == types.quit) return false;
    if (event.type == types.allocate) {
        MovieAllocPicture(state);
    } else if (event.type == types.refresh) {
        MovieSyncMuteWithFocus(state);
        MovieRefreshVideo(state);
        state.refreshPending = false;
    }
    return true;
}

// The wait for the next event is short enough that a quit request raised by a signal, which
// comes as no event, ends the movie at once.
constexpr int kQuitCheckMs = 100;

}  // namespace

void MovieEventLoop(TMovieState& state) {
    SDL_Event event;
    for (;;) {
        if (QuitRequest::IsRaised()) {
            state.quitRequested = true;
            return;
        }
        if (SDL_WaitEventTimeout(&event, kQuitCheckMs)) {
            if (!HandleEvent(state, event)) return;
        } else if (!SDL_WasInit(SDL_INIT_EVENTS)) {
            break;
        }
    }
    LogError("The video player cannot wait for events: %s", SDL_GetError());
    state.failed = true;
}

void MovieExit(TMovieState& state) {
    MovieCloseStream(state);
    FlushMovieEvents();
    SilenceMovieLog();
    // The close request was the movie loop's to read; the game's own loop ends on it too.
    if (state.quitRequested) {
        SDL_Event quit{};
        quit.type = SDL_QUIT;
        SDL_PushEvent(&quit);
    }
}
