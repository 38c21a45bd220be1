#pragma once

// Where the user's request to end the player arrives, made visible to code that runs long
// without reading the window's events (QuitRequest in base/quit_request.h).
namespace QuitEvents {

// The first SIGTERM or SIGINT raises the request; from then on both take their default
// action, so a second one ends the player whatever it is doing. SDL is told to leave the two
// alone (it would turn them into a close event that only the main loop reads), so this comes
// before SDL starts.
void CatchEndSignals();

// Watches the events that come into SDL's queue, and installs the request's poll on the
// calling thread, which owns the window. A close of the window raises the request as it
// comes in, whoever reads the window system's events (the main loop, a movie's loop, the
// poll); a close that comes once the request has been raised for the quit's grace
// (QuitWatchdog::kQuitGraceMs) ends the player, while a second click that follows the first
// at once is the same request. The poll reads the window system's new events into the
// queue, where every event stays for the main loop; called from any other thread it does
// nothing.
void InstallWindowPoll();

}  // namespace QuitEvents
