#pragma once

#include <cstdint>

struct AVFrame;
struct TMovieState;

// The movie's pictures on the video thread: decoded, thinned out by the skip ratio,
// converted to RGB24 and queued with the time they are due.

// Opens the stream's decoder and starts the video thread; false when there is no decoder.
bool MovieOpenVideo(TMovieState& state, int streamIndex);
// Stops the video thread (waking it where it waits) and frees the decoder.
void MovieCloseVideo(TMovieState& state);

void MovieVideoThread(TMovieState& state);
// Gives the picture its time stamp (the video clock when it has none), moves the video clock
// on by one frame and queues it; -1 when playback ends.
int MovieOutputPicture(TMovieState& state, AVFrame* frame, double pts, int64_t position);
// Waits for room in the picture queue, has the picture made for the frame's size when
// needed, converts the frame into it and queues it; -1 when playback ends.
int MovieQueuePicture(TMovieState& state, AVFrame* frame, double pts, int64_t position);
