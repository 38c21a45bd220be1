#pragma once

// Where the user's request to end the player arrives, made visible to code that runs long
// without reading the window's events (QuitRequest in base/quit_request.h).
namespace QuitEvents {

// SIGTERM and SIGINT raise the request. SDL is told to leave the two alone (it would turn
// them into a close event that only the main loop reads), so this comes before SDL starts.
void CatchEndSignals();

// Installs the request's poll on the calling thread, which owns the window: it reads the
// window system's new events into SDL's queue and raises the request when a close is among
// them; every event stays queued for the main loop. Called from any other thread the poll
// does nothing.
void InstallWindowPoll();

}  // namespace QuitEvents
