#pragma once

// What ends the player when a quit request (base/quit_request.h) is not followed: a main
// thread that waits in an open, works in a long call that does not look at the request, or
// hangs in its shutdown. Every file the player rewrites is replaced whole through a
// temporary file, so an end that cuts a write leaves the old file.
namespace QuitWatchdog {

// From the request to the start of the shutdown. An ordinary quit gets there within a frame,
// a script's next look at the request or the next step of the read of the game's tables.
constexpr int kQuitGraceMs = 3000;
// From the start of the shutdown to the end. It writes config.ini first and then frees the
// game, which the sanitizer build on a busy machine takes seconds for; only a hang passes it.
constexpr int kShutdownGraceMs = 15000;

// Starts the thread that waits for the request; false when it could not start. Once the
// request is raised, the process ends with exit code 0, as a quit ends, when it has not
// ended by itself within the grace; a shutdown that has begun gets its own.
bool Start();
// The main thread begins the shutdown: the end from here on is the program's own work.
void ShutdownBegins();
// Ends the process at once, with the exit code of a quit.
[[noreturn]] void EndNow();

}  // namespace QuitWatchdog
