#pragma once

// The user's request to end the player (the window's close button, SIGTERM, SIGINT), seen
// by code that runs long on any thread without reading the window's events: a script, the
// read of the game's tables. Once raised it stays raised.
namespace QuitRequest {

// Safe in a signal handler and on any thread.
void Raise();
bool IsRaised();

// The poll looks for a request that has arrived but was not read yet (the window's events
// on the thread that owns the window) and raises it. Installed by whoever owns the window;
// null removes it.
using TPoll = void (*)();
void SetPoll(TPoll poll);
// Runs the poll, when there is one, and tells whether the request is raised.
bool Poll();

}  // namespace QuitRequest
