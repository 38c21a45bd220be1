#include "mmedialib/video/movie_clock.h"

#include <algorithm>
#include <cmath>

#include "mmedialib/video/movie_state.h"

extern "C" {
#include <libavutil/time.h>
}

namespace {

// Below this difference from the master, a picture is on time.
constexpr double kSyncThreshold = 0.01;
// From this difference on, the clocks are too far apart to be brought together.
constexpr double kNoSyncThreshold = 10.0;

}  // namespace

double MovieNow() { return double(av_gettime_relative()) / 1000000.0; }

double MovieAudioClock(const TMovieState& state) { return state.audio.playedClock.load(); }

double MovieVideoClock(const TMovieState& state) {
    return state.video.currentPtsDrift.load() + MovieNow();
}

bool MovieSoundIsMaster(const TMovieState& state) {
    return state.audio.stream && !state.audio.silent;
}

double MovieMasterClock(const TMovieState& state) {
    return MovieSoundIsMaster(state) ? MovieAudioClock(state) : MovieVideoClock(state);
}

double MovieComputeTargetDelay(TMovieState& state, double pts) {
    TMovieVideo& video = state.video;
    double delay = pts - video.frameLastPts;
    if (delay <= 0 || delay >= kNoSyncThreshold) {
        delay = video.frameLastDelay;
    } else {
        video.frameLastDelay = delay;
    }
    video.frameLastPts = pts;
    if (MovieSoundIsMaster(state)) {
        const double difference = MovieVideoClock(state) - MovieMasterClock(state);
        const double threshold = std::max(kSyncThreshold, delay);
        if (std::fabs(difference) < kNoSyncThreshold) {
            if (difference <= -threshold) {
                delay = 0;
            } else if (difference >= threshold) {
                delay = 2 * delay;
            }
        }
    }
    video.frameTimer += delay;
    return video.frameTimer;
}

void MultiplyAtomic(std::atomic<double>& value, double factor, double minimum) {
    double current = value.load();
    while (!value.compare_exchange_weak(current, std::max(minimum, current * factor))) {
    }
}
