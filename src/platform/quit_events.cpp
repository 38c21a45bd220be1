#include "platform/quit_events.h"

#include <SDL.h>
#include <signal.h>

#include <thread>

#include "base/quit_request.h"
#include "platform/quit_watchdog.h"

namespace QuitEvents {

namespace {

std::thread::id g_windowThread;

// sigaction and sigemptyset are safe in a signal handler.
void TakeDefaultActionOnEndSignals() {
    struct sigaction action = {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
}

// The handler is reset as it is entered (SA_RESETHAND), so a second signal of the same kind
// that comes before it ran takes the default action too; the other kind is reset here.
void RaiseOnSignal(int) {
    QuitRequest::Raise();
    TakeDefaultActionOnEndSignals();
}

void OnWindowClose() {
    if (QuitRequest::MillisecondsSinceRaised() >= QuitWatchdog::kQuitGraceMs) {
        QuitWatchdog::EndNow();
    }
    QuitRequest::Raise();
}

// Runs for every event as it is added to the queue; what it returns is not looked at.
int WatchEvent(void*, SDL_Event* event) {
    if (event->type == SDL_QUIT) QuitRequest::Raise();
    if (event->type == SDL_WINDOWEVENT && event->window.event == SDL_WINDOWEVENT_CLOSE) {
        OnWindowClose();
    }
    return 0;
}

void PollWindowEvents() {
    if (std::this_thread::get_id() == g_windowThread) SDL_PumpEvents();
}

}  // namespace

void CatchEndSignals() {
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    struct sigaction action = {};
    action.sa_handler = RaiseOnSignal;
    action.sa_flags = SA_RESTART | SA_RESETHAND;
    sigemptyset(&action.sa_mask);
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
}

void InstallWindowPoll() {
    g_windowThread = std::this_thread::get_id();
    SDL_AddEventWatch(&WatchEvent, nullptr);
    QuitRequest::SetPoll(PollWindowEvents);
}

}  // namespace QuitEvents
