#pragma once

// The quit request's poll while the main loop does not read the window's events (the
// loading frames): moves the window's pending events into SDL's queue and raises the request
// when a quit (the window's close button, SDL's own SIGTERM and SIGINT handlers) is among
// them. The events stay queued, so the main loop and a movie end on the same quit.
void PollWindowForQuit();
