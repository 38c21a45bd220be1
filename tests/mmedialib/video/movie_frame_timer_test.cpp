#include <gtest/gtest.h>

#include <mutex>

#include "base/clock.h"
#include "mmedialib/video/movie_clock.h"
#include "mmedialib/video/movie_screen.h"
#include "mmedialib/video/movie_state.h"

extern "C" {
#include <libavformat/avformat.h>
}

namespace {

constexpr int kPictures = 75;
constexpr double kFrameDuration = 0.04;
// The refresh thread's period.
constexpr int64_t kRefreshMicroseconds = 2000;

struct TTimerCase {
    const char* what;
    // When the first picture is ready, and how long each one after it takes.
    double firstReady;
    double decodeSeconds;
};

// A playback of three seconds at 25 pictures a second under a sound that plays from the
// start, timed by a manual clock: the video thread's part (queueing each picture with the
// time it is due, once the one before has left the queue) and the refresh thread's (a refresh
// every 2 ms). Neither a decoder nor a screen takes part.
class TTimedPlayback {
public:
    TTimedPlayback() {
        TClock::Install(&m_clock);
        m_state.audio.stream = &m_audioStream;
        m_state.audio.silent = false;
        // Its clock moves with the manual one from 0 on.
        m_state.audio.played = {0.0, 0.0, 1e9};
        m_state.video.stream = &m_videoStream;
        m_state.video.frameDuration = kFrameDuration;
    }
    ~TTimedPlayback() { TClock::Install(nullptr); }
    TTimedPlayback(const TTimedPlayback&) = delete;
    TTimedPlayback& operator=(const TTimedPlayback&) = delete;

    const TMoviePlaybackStats& Play(const TTimerCase& c) {
        double ready = c.firstReady;
        for (int i = 0; i < kPictures; ++i) {
            AdvanceTo(ready);
            Queue(i * kFrameDuration);
            ready = MovieNow() + c.decodeSeconds;
            while (m_state.video.pictureCount > 0) {
                m_clock.AdvanceMicroseconds(kRefreshMicroseconds);
                MovieRefreshVideo(m_state);
            }
        }
        return m_state.stats;
    }

private:
    void AdvanceTo(double seconds) {
        const auto target = int64_t(seconds * 1e6);
        if (target > m_clock.NowMicroseconds()) {
            m_clock.AdvanceMicroseconds(target - m_clock.NowMicroseconds());
        }
    }
    void Queue(double pts) {
        TMovieVideo& video = m_state.video;
        std::lock_guard lock(video.pictureMutex);
        video.clock = pts + kFrameDuration;
        video.picture.pts = pts;
        video.picture.targetClock = MovieTimePicture(m_state, pts);
        video.pictureCount = 1;
    }

    TManualClock m_clock;
    AVStream m_audioStream{};
    AVStream m_videoStream{};
    TMovieState m_state;
};

// The sound is the master clock, and a picture behind it is due at once, which holds the
// frame timer still. A first picture that comes 0.8 s late once left the timer there for
// good: from half a second on every picture counted as too late and was dropped, the first
// one staying on the screen while the sound ran. Now it costs a few pictures at most.
TEST(MovieFrameTimerTest, AFirstPictureThatComesLateCostsAFewPicturesNotTheMovie) {
    const TTimerCase cases[] = {
        {"the pictures after it decode faster than they are due", 0.8, 0.03},
        {"the pictures after it decode just as they are due", 0.8, kFrameDuration},
    };
    for (const TTimerCase& c : cases) {
        SCOPED_TRACE(c.what);
        TTimedPlayback playback;
        const TMoviePlaybackStats& stats = playback.Play(c);
        EXPECT_GE(stats.picturesShown, kPictures - 3);
        EXPECT_EQ(stats.picturesShown + stats.picturesDropped, kPictures);
    }
}

// On time, the frame timer is left alone: every picture is shown within two refreshes of its
// own time against the sound (the sound starts a refresh after the first picture is due, and
// each picture waits for the refresh after its time).
TEST(MovieFrameTimerTest, PicturesThatComeOnTimeAreShownOnTime) {
    TTimedPlayback playback;
    const TMoviePlaybackStats& stats = playback.Play({"on time", 0.0, 0.01});
    EXPECT_EQ(stats.picturesShown, kPictures);
    EXPECT_LE(stats.largestOffset, 2 * kRefreshMicroseconds / 1e6 + 1e-9);
}

}  // namespace
