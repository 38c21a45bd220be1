#pragma once

struct TMovieState;

// The main thread's part of a playback: the picture's buffer and texture, and showing each
// picture when it is due. Only the main thread calls the renderer.

// Makes the picture (and the renderer's movie texture) of the size the video thread asked
// for, and wakes the video thread.
void MovieAllocPicture(TMovieState& state);
// Shows the queued picture once it is due, or drops it when it is far too late.
void MovieRefreshVideo(TMovieState& state);
void MovieDisplayPicture(TMovieState& state);
// Mutes the sound system while the window lacks the input focus, and unmutes it after.
void MovieSyncMuteWithFocus(TMovieState& state);
