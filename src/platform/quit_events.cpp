#include "platform/quit_events.h"

#include <SDL.h>
#include <signal.h>

#include <iterator>
#include <thread>

#include "base/quit_request.h"

namespace QuitEvents {

namespace {

std::thread::id g_windowThread;

void RaiseOnSignal(int) { QuitRequest::Raise(); }

bool HasQueued(Uint32 type) {
    SDL_Event event;
    return SDL_PeepEvents(&event, 1, SDL_PEEKEVENT, type, type) == 1;
}

bool HasQueuedWindowClose() {
    SDL_Event events[64];
    const int count = SDL_PeepEvents(events, int(std::size(events)), SDL_PEEKEVENT,
                                     SDL_WINDOWEVENT, SDL_WINDOWEVENT);
    for (int i = 0; i < count; ++i) {
        if (events[i].window.event == SDL_WINDOWEVENT_CLOSE) return true;
    }
    return false;
}

void PollWindowEvents() {
    if (std::this_thread::get_id() != g_windowThread) return;
    SDL_PumpEvents();
    if (HasQueued(SDL_QUIT) || HasQueuedWindowClose()) QuitRequest::Raise();
}

}  // namespace

void CatchEndSignals() {
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    struct sigaction action = {};
    action.sa_handler = RaiseOnSignal;
    action.sa_flags = SA_RESTART;
    sigemptyset(&action.sa_mask);
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
}

void InstallWindowPoll() {
    g_windowThread = std::this_thread::get_id();
    QuitRequest::SetPoll(PollWindowEvents);
}

}  // namespace QuitEvents
