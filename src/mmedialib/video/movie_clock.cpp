#include "mmedialib/video/movie_clock.h"

#include <algorithm>
#include <cmath>

#include "base/clock.h"
#include "mmedialib/video/movie_state.h"

namespace {

// Below this difference from the master, a picture is on time.
constexpr double kSyncThreshold = 0.01;
// From this difference on, the clocks are too far apart to be brought together.
constexpr double kNoSyncThreshold = 10.0;

}  // namespace

double MovieNow() { return double(TClock::Current().NowMicroseconds()) / 1000000.0; }

// Between two pieces the device plays on: the clock moves with the wall clock from the start
// of the last piece handed over, for as long as that piece lasts.
double MovieAudioClock(const TMovieState& state) {
    TMoviePlayedSound played;
    {
        std::lock_guard lock(state.audio.playedMutex);
        played = state.audio.played;
    }
    return played.clock + std::clamp(MovieNow() - played.handedAt, 0.0, played.seconds);
}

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
    // Pictures behind the sound hold the frame timer still, so one that came late (a first
    // picture slow to come, a stall) would leave every later one timed from the past, and
    // once that is as far behind as the drop lateness every one would be dropped until the
    // decoder caught up with the sound, which a starved one never does. From the present,
    // a late picture is shown as soon as it comes, and the skip ratio lets the pictures
    // catch up.
    const double now = MovieNow();
    if (now - video.frameTimer > kMovieDropLateness) video.frameTimer = now;
    return video.frameTimer;
}

double MovieTimePicture(TMovieState& state, double pts) {
    TMovieVideo& video = state.video;
    // The first picture is due at once, whatever its time stamp: a movie's time need not
    // start at 0, and the pictures after it are timed from it.
    if (!video.timerStarted) {
        video.frameTimer = MovieNow();
        video.frameLastPts = pts;
        video.timerStarted = true;
    }
    return MovieComputeTargetDelay(state, pts);
}

void MultiplyAtomic(std::atomic<double>& value, double factor, double minimum) {
    double current = value.load();
    while (!value.compare_exchange_weak(current, std::max(minimum, current * factor))) {
    }
}
