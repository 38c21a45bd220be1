#include "mmedialib/video/movie_screen.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "base/log.h"
#include "base/signal_slot.h"
#include "base/sound_signals.h"
#include "graphics/renderer/graphics_interface.h"
#include "mmedialib/video/movie_clock.h"
#include "mmedialib/video/movie_state.h"

namespace {

// How much the skip ratio grows while pictures come late.
constexpr double kSkipGrowth = 1.05;
// How long the pictures after the first wait at most for the sound to begin.
constexpr double kSoundStartWait = 0.25;
// From this far into the movie on, picture and sound have settled.
constexpr double kSettledSeconds = 1.0;

void NoteShown(TMovieState& state, double pts) {
    TMoviePlaybackStats& stats = state.stats;
    if (stats.picturesShown++ == 0) state.video.firstShownPts = pts;
    if (MovieSoundIsMaster(state)) {
        const double offset = std::fabs(pts - MovieMasterClock(state));
        stats.largestOffset = std::max(stats.largestOffset, offset);
        if (pts - state.video.firstShownPts >= kSettledSeconds) {
            stats.largestSettledOffset = std::max(stats.largestSettledOffset, offset);
        }
    }
}

// The sound starts together with the first picture, once it is on the screen (or found too
// late to be): its first showing may take long (a driver that prepares its drawing then), and
// the pictures after it are timed from then, not from when it was due. Under the picture lock.
void StartTogether(TMovieState& state) {
    if (state.stats.picturesShown + state.stats.picturesDropped != 1) return;
    TMovieVideo& video = state.video;
    video.frameTimer = video.firstShownAt = MovieNow();
    video.waitingForSound = state.audio.stream != nullptr;
    state.audio.started = true;
}

// The device takes the sound in its own time, up to a piece after the first picture (longer
// on a busy machine): the next picture waits for it, and once it plays is due when the sound
// reaches it. A sound that has not begun within kSoundStartWait holds the pictures no longer.
// True while the picture waits. Under the picture lock.
bool WaitsForTheSound(TMovieState& state, double now) {
    TMovieVideo& video = state.video;
    if (!video.waitingForSound) return false;
    const TMovieAudio& audio = state.audio;
    if (audio.silent && !audio.finished && now - video.firstShownAt < kSoundStartWait) return true;
    video.waitingForSound = false;
    if (!MovieSoundIsMaster(state)) return false;
    const double ahead = std::max(0.0, video.picture.pts - MovieAudioClock(state));
    video.frameTimer = video.picture.targetClock = now + ahead;
    return ahead > 0;
}

}  // namespace

void MovieAllocPicture(TMovieState& state) {
    TMovieVideo& video = state.video;
    {
        std::lock_guard lock(video.pictureMutex);
        TMoviePicture& picture = video.picture;
        picture.width = picture.wantedWidth;
        picture.height = picture.wantedHeight;
        picture.pixelAspect = picture.wantedPixelAspect;
        const size_t size = size_t(picture.width) * size_t(picture.height) * 3;
        picture.rgb.reset(new (std::nothrow) uint8_t[size]);
        if (picture.rgb) {
            if (state.renderer) {
                state.renderer->CreateMovieTexture(picture.width, picture.height,
                                                   picture.pixelAspect, true);
            }
            picture.allocated = true;
        } else {
            LogError("Not enough memory for the %dx%d pictures of video file '%s'", picture.width,
                     picture.height, state.fileName);
            picture.allocationFailed = true;
        }
    }
    video.pictureCondition.notify_all();
}

void MovieRefreshVideo(TMovieState& state) {
    TMovieVideo& video = state.video;
    if (!video.stream) return;
    {
        std::lock_guard lock(video.pictureMutex);
        if (video.pictureCount == 0) return;
        const TMoviePicture& picture = video.picture;
        const double now = MovieNow();
        if (now < picture.targetClock || WaitsForTheSound(state, now)) return;
        video.currentPts = picture.pts;
        video.currentPtsDrift = picture.pts - now;
        const double nextTarget = picture.targetClock + video.clock - picture.pts;
        bool drop = false;
        if (now > nextTarget) {
            MultiplyAtomic(video.skipRatio, kSkipGrowth);
            drop = now > nextTarget + kMovieDropLateness;
        }
        if (drop) {
            ++state.stats.picturesDropped;
        } else {
            MovieDisplayPicture(state);
            NoteShown(state, picture.pts);
        }
        StartTogether(state);
        video.pictureCount = 0;
    }
    video.pictureCondition.notify_all();
}

void MovieDisplayPicture(TMovieState& state) {
    if (state.renderer) state.renderer->DrawMovieFrame(state.video.picture.rgb.get());
}

void MovieSyncMuteWithFocus(TMovieState& state) {
    if (!state.sound || !state.hasInputFocus) return;
    const bool mute = !state.hasInputFocus();
    TSignalMessage reply;
    state.sound->OnSignal(MakeSoundSignal(eSignalSoundIsMuted), reply);
    if ((reply.value1 == 1) != mute) {
        TSignalMessage ignored;
        state.sound->OnSignal(MakeSoundSignal(eSignalSoundSetMuted, {}, mute ? 1 : 0), ignored);
    }
}
