#pragma once

struct TMovieState;

// The main thread's loop while a movie plays, in place of the main loop: it makes pictures,
// shows them when due and keeps the mute state with the focus, until the movie has ended,
// Escape was pressed or the window was asked to close.
void MovieEventLoop(TMovieState& state);
// Ends the playback: its threads are joined and its events dropped.
void MovieExit(TMovieState& state);
