#include "mmedialib/video/movie_video.h"

#include <algorithm>

#include "base/log.h"
#include "base/thread_start.h"
#include "mmedialib/video/movie_clock.h"
#include "mmedialib/video/movie_decoder.h"
#include "mmedialib/video/movie_events.h"
#include "mmedialib/video/movie_library.h"
#include "mmedialib/video/movie_state.h"

namespace {

// How much the skip ratio shrinks while pictures wait for the screen.
constexpr double kSkipShrink = 0.95;
// Frame duration of a stream that does not tell its rate.
constexpr double kDefaultFrameDuration = 1.0 / 25.0;

bool IsStopped(TMovieState& state) {
    return state.abortRequest || state.video.queue.IsAborted();
}

// Ends playback from the video thread: the main thread closes it down.
void Fail(TMovieState& state) {
    state.failed = true;
    PushMovieEvent(MovieEvents().quit);
}

// Taken before the video thread starts: the demultiplexer goes on using the stream.
double FrameDuration(TMovieState& state) {
    const AVRational rate = Av().av_guess_frame_rate(state.format, state.video.stream, nullptr);
    if (rate.num <= 0 || rate.den <= 0) return kDefaultFrameDuration;
    return av_q2d(av_inv_q(rate));
}

// Read before the video thread starts, as the frame duration is.
double StreamPixelAspect(TMovieState& state) {
    const AVRational aspect = state.video.stream->sample_aspect_ratio;
    return aspect.num > 0 && aspect.den > 0 ? av_q2d(aspect) : 0.0;
}

// The container's pixel shape, else the picture's own, else square.
double PixelAspect(const TMovieVideo& video, const AVFrame* frame) {
    if (video.streamPixelAspect > 0) return video.streamPixelAspect;
    const AVRational aspect = frame->sample_aspect_ratio;
    return aspect.num > 0 && aspect.den > 0 ? av_q2d(aspect) : 1.0;
}

// After a flush, the pictures start again from the next one: timing from the flush itself
// would make a first picture that is slow to decode late, and with it every one after.
void RestartTiming(TMovieState& state) {
    TMovieVideo& video = state.video;
    {
        std::unique_lock lock(video.pictureMutex);
        video.pictureCondition.wait(lock,
                                    [&] { return video.pictureCount == 0 || IsStopped(state); });
    }
    video.timerStarted = false;
    video.frameLastPts = 0;
    video.frameLastDelay = 0;
    video.skipRatio = 1.0;
    video.skipCounter = 0;
}

// The decoder's time stamp in seconds, 0 when it has none.
double FramePts(const TMovieVideo& video, const AVFrame* frame) {
    if (frame->best_effort_timestamp == AV_NOPTS_VALUE) return 0;
    return double(frame->best_effort_timestamp) * av_q2d(video.stream->time_base);
}

// Shows one picture of as many as the skip ratio says.
int HandleFrame(TMovieState& state, AVFrame* frame) {
    TMovieVideo& video = state.video;
    video.skipCounter += 1;
    const double ratio = video.skipRatio;
    if (video.skipCounter < ratio) return 0;
    video.skipCounter -= std::max(ratio, 1.0);
    return MovieOutputPicture(state, frame, FramePts(video, frame), frame->pkt_pos);
}

// Receives every picture the decoder has; -1 when playback ends.
int ReceiveFrames(TMovieState& state) {
    TMovieVideo& video = state.video;
    for (;;) {
        const int received = Av().avcodec_receive_frame(video.codec, video.frame);
        if (received == AVERROR_EOF) {
            video.finished = true;
            // No picture is coming for the sound to wait for.
            state.audio.started = true;
        }
        if (received != 0) return 0;
        const int result = HandleFrame(state, video.frame);
        Av().av_frame_unref(video.frame);
        if (result < 0) return -1;
    }
}

// A picture larger than the renderer's movie texture could not be shown.
bool FitsTheScreen(TMovieState& state, int width, int height) {
    if (width > 0 && height > 0 && width <= state.maxPictureSize &&
        height <= state.maxPictureSize) {
        return true;
    }
    LogError("Video file '%s' has pictures of %dx%d, larger than the %dx%d this renderer shows",
             state.fileName, width, height, state.maxPictureSize, state.maxPictureSize);
    return false;
}

bool WaitForAllocation(TMovieState& state, const AVFrame* frame) {
    TMovieVideo& video = state.video;
    TMoviePicture& picture = video.picture;
    const double pixelAspect = PixelAspect(video, frame);
    {
        std::lock_guard lock(video.pictureMutex);
        if (picture.allocated && picture.width == frame->width &&
            picture.height == frame->height && picture.pixelAspect == pixelAspect) {
            return true;
        }
        if (!FitsTheScreen(state, frame->width, frame->height)) {
            Fail(state);
            return false;
        }
        picture.allocated = false;
        picture.wantedWidth = frame->width;
        picture.wantedHeight = frame->height;
        picture.wantedPixelAspect = pixelAspect;
    }
    PushMovieEvent(MovieEvents().allocate);
    std::unique_lock lock(video.pictureMutex);
    video.pictureCondition.wait(
        lock, [&] { return picture.allocated || picture.allocationFailed || IsStopped(state); });
    if (picture.allocationFailed) Fail(state);
    return picture.allocated && !IsStopped(state);
}

}  // namespace

bool MovieOpenVideo(TMovieState& state, int streamIndex) {
    TMovieVideo& video = state.video;
    const AVCodecParameters* parameters = state.format->streams[streamIndex]->codecpar;
    if ((parameters->width > 0 || parameters->height > 0) &&
        !FitsTheScreen(state, parameters->width, parameters->height)) {
        state.failed = true;
        return false;
    }
    video.stream = state.format->streams[streamIndex];
    // The decoder refuses pictures too large to show before it makes room for them.
    video.codec = MovieOpenDecoder(video.stream,
                                   int64_t(state.maxPictureSize) * int64_t(state.maxPictureSize));
    video.frame = Av().av_frame_alloc();
    if (!video.codec || !video.frame) {
        Av().av_frame_free(&video.frame);
        Av().avcodec_free_context(&video.codec);
        video.stream = nullptr;
        return false;
    }
    video.streamIndex = streamIndex;
    video.frameDuration = FrameDuration(state);
    video.streamPixelAspect = StreamPixelAspect(state);
    if (video.stream->start_time != AV_NOPTS_VALUE) {
        video.clock = double(video.stream->start_time) * av_q2d(video.stream->time_base);
    }
    video.stream->discard = AVDISCARD_DEFAULT;
    video.queue.Init();
    video.thread = ThreadStart::StartThread([&state] { MovieVideoThread(state); });
    return true;
}

// The stream stays known after the close: the main thread still asks whether the movie has
// pictures until the playback ends.
void MovieCloseVideo(TMovieState& state) {
    TMovieVideo& video = state.video;
    if (!video.codec) return;
    video.queue.Abort();
    {
        std::lock_guard lock(video.pictureMutex);
    }
    video.pictureCondition.notify_all();
    if (video.thread.joinable()) video.thread.join();
    video.queue.Flush();
    Av().av_frame_free(&video.frame);
    Av().avcodec_free_context(&video.codec);
}

void MovieVideoThread(TMovieState& state) {
    TMovieVideo& video = state.video;
    TMoviePacket packet;
    while (video.queue.Get(packet, true) > 0) {
        if (packet.flush) {
            Av().avcodec_flush_buffers(video.codec);
            RestartTiming(state);
            continue;
        }
        Av().avcodec_send_packet(video.codec, packet.drain ? nullptr : packet.packet);
        Av().av_packet_free(&packet.packet);
        if (ReceiveFrames(state) < 0) return;
    }
}

int MovieOutputPicture(TMovieState& state, AVFrame* frame, double pts, int64_t position) {
    TMovieVideo& video = state.video;
    if (pts != 0) {
        video.clock = pts;
    } else {
        pts = video.clock;
    }
    video.clock = video.clock + video.frameDuration * (1.0 + frame->repeat_pict * 0.5);
    return MovieQueuePicture(state, frame, pts, position);
}

int MovieQueuePicture(TMovieState& state, AVFrame* frame, double pts, int64_t position) {
    TMovieVideo& video = state.video;
    {
        std::unique_lock lock(video.pictureMutex);
        if (video.pictureCount >= 1 && !state.refreshPending) {
            MultiplyAtomic(video.skipRatio, kSkipShrink, kSkipShrink);
        }
        video.pictureCondition.wait(lock,
                                    [&] { return video.pictureCount < 1 || IsStopped(state); });
        if (IsStopped(state)) return -1;
    }
    if (!WaitForAllocation(state, frame)) return -1;
    if (!video.converter.Convert(frame, video.picture.rgb.get())) {
        Fail(state);
        return -1;
    }
    std::lock_guard lock(video.pictureMutex);
    video.picture.pts = pts;
    video.picture.position = position;
    video.picture.targetClock = MovieTimePicture(state, pts);
    video.pictureCount = 1;
    return 0;
}
