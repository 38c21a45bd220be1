#pragma once

#include <atomic>

struct TMovieState;

// The clocks that keep picture and sound in step, in seconds. The audio is the master while
// the movie's sound plays; a movie without sound, and one whose sound has ended (or has not
// begun), follows its own pictures.

// A picture this much later than its successor's time is not shown at all.
constexpr double kMovieDropLateness = 0.5;

// The wall clock: the game's clock, which tests replace.
double MovieNow();
double MovieAudioClock(const TMovieState& state);
double MovieVideoClock(const TMovieState& state);
bool MovieSoundIsMaster(const TMovieState& state);
double MovieMasterClock(const TMovieState& state);

// When the picture with this time stamp is due, by the frame timer: the time since the last
// picture, shortened to nothing when the picture is late against the master clock and
// doubled when it is early; never more than the drop lateness before the present. Video
// thread, under the picture lock.
double MovieComputeTargetDelay(TMovieState& state, double pts);

// When the picture with this time stamp is due: at once for the first picture after the
// start or a flush, which starts the frame timer, by MovieComputeTargetDelay for the others.
// Video thread, under the picture lock.
double MovieTimePicture(TMovieState& state, double pts);

// Scales a ratio shared between threads.
void MultiplyAtomic(std::atomic<double>& value, double factor, double minimum = 0.0);
