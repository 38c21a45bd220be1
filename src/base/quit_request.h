#pragma once

#include <cstdint>

// The user's request to end the player (the window's close button, SIGTERM, SIGINT), seen
// by code that runs long on any thread without reading the window's events: a script, the
// read of the game's tables. Once raised it stays raised.
namespace QuitRequest {

// Safe in a signal handler and on any thread.
void Raise();
bool IsRaised();
// The milliseconds since the request was raised, on the monotonic clock; -1 before.
int64_t MillisecondsSinceRaised();

// Runs on the call of Raise that raises the request, and only then: whoever ends the process
// when the request is not followed in time. It must be safe in a signal handler. Installed
// once, before the request can be raised; null removes it.
using TRaised = void (*)();
void SetRaisedHook(TRaised hook);

// The poll looks for a request that has arrived but was not read yet (the window's events
// on the thread that owns the window) and raises it. Installed by whoever owns the window;
// null removes it.
using TPoll = void (*)();
void SetPoll(TPoll poll);
// Runs the poll, when there is one, and tells whether the request is raised.
bool Poll();

}  // namespace QuitRequest
