#pragma once

#include <string>

class TMovieSource;
struct TMovieState;

// One playback's threads: the decode thread opens the movie, its decoders and the refresh
// thread, and then demultiplexes packets into the decoders' queues until the movie has been
// played out, fails or is aborted.

// Starts the decode thread of the state, which is set up but for its movie.
void OpenMovieStream(TMovieState& state, const std::string& fileName, TMovieSource& source);
// Aborts the playback and joins its threads: decode (which closes the decoders and their
// threads), then refresh.
void MovieCloseStream(TMovieState& state);

void MovieDecodeThread(TMovieState& state);
void MovieRefreshThread(TMovieState& state);
// FFmpeg's interrupt callback: true while the playback asks to abort.
int MovieDecodeInterrupt(void* state);
