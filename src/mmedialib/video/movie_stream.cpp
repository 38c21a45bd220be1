#include "mmedialib/video/movie_stream.h"

#include <chrono>
#include <string>

#include "base/log.h"
#include "base/thread_start.h"
#include "mmedialib/video/movie_audio.h"
#include "mmedialib/video/movie_decoder.h"
#include "mmedialib/video/movie_events.h"
#include "mmedialib/video/movie_library.h"
#include "mmedialib/video/movie_source.h"
#include "mmedialib/video/movie_state.h"
#include "mmedialib/video/movie_video.h"
#include "platform/sdl_system.h"

namespace {

// The demultiplexer stops reading while the queues hold this much, or while every queue
// holds more than its share.
constexpr int64_t kMaxQueueBytes = 15 * 1024 * 1024;
constexpr int64_t kMinAudioQueueBytes = 327680;
constexpr int kMinVideoQueuePackets = 5;

constexpr auto kFullWait = std::chrono::milliseconds(10);
constexpr auto kRetryWait = std::chrono::milliseconds(100);
constexpr auto kRefreshPeriod = std::chrono::milliseconds(2);

int64_t MaxPixels(const TMovieState& state) {
    return int64_t(state.maxPictureSize) * int64_t(state.maxPictureSize);
}

bool OpenInput(TMovieState& state) {
    state.format = Av().avformat_alloc_context();
    if (!state.format) return false;
    state.format->pb = state.source->GetContext();
    state.format->interrupt_callback = {&MovieDecodeInterrupt, &state};
    if (Av().avformat_open_input(&state.format, state.fileName.c_str(), nullptr, nullptr) < 0) {
        LogWarning("Could not open video file '%s'", state.fileName);
        return false;
    }
    if (!MovieFindStreamInfo(state.format, MaxPixels(state))) {
        LogWarning("Could not find codec parameters '%s'", state.fileName);
        return false;
    }
    return true;
}

bool OpenComponents(TMovieState& state) {
    AVFormatContext* format = state.format;
    for (unsigned i = 0; i < format->nb_streams; ++i) format->streams[i]->discard = AVDISCARD_ALL;
    const int audio = Av().av_find_best_stream(format, AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
    const int video = Av().av_find_best_stream(format, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    const bool audioOpen = audio >= 0 && MovieOpenAudio(state, audio);
    const bool videoOpen = video >= 0 && MovieOpenVideo(state, video);
    // Without pictures the sound has nothing to wait for.
    if (!videoOpen) state.audio.started = true;
    state.refreshThread = ThreadStart::StartThread([&state] { MovieRefreshThread(state); });
    if (state.failed) return false;
    if (!audioOpen && !videoOpen) {
        LogError("%s: could not open codecs", state.fileName);
        return false;
    }
    return true;
}

bool QueuesFull(const TMovieState& state) {
    const int64_t audioBytes = state.audio.stream ? state.audio.queue.GetBytes() : 0;
    const int64_t videoBytes = state.video.stream ? state.video.queue.GetBytes() : 0;
    if (audioBytes + videoBytes > kMaxQueueBytes) return true;
    const bool audioFull = !state.audio.stream || audioBytes > kMinAudioQueueBytes;
    const bool videoFull =
        !state.video.stream || state.video.queue.GetCount() > kMinVideoQueuePackets;
    return audioFull && videoFull;
}

// Every picture has been shown and every sample handed to the device.
bool PlayedOut(TMovieState& state) {
    if (state.audio.stream && !state.audio.finished) return false;
    if (!state.video.stream) return true;
    std::lock_guard lock(state.video.pictureMutex);
    return state.video.finished && state.video.pictureCount == 0;
}

void StartDraining(TMovieState& state) {
    if (state.audio.stream) state.audio.queue.PutDrain();
    if (state.video.stream) state.video.queue.PutDrain();
}

void Route(TMovieState& state, AVPacket* packet) {
    if (packet->stream_index == state.audio.streamIndex) {
        state.audio.queue.Put(packet);
    } else if (packet->stream_index == state.video.streamIndex) {
        state.video.queue.Put(packet);
    }
    Av().av_packet_unref(packet);
}

// What was read is still played, but the movie was not played whole.
void Warn(TMovieState& state, int error) {
    char reason[AV_ERROR_MAX_STRING_SIZE] = {};
    Av().av_strerror(error, reason, sizeof reason);
    LogWarning("Could not read video file '%s': %s", state.fileName, reason);
    state.failed = true;
}

// A read that fails for any reason but a passing one ends the reading: what was read is
// still played, and the playback then ends instead of waiting on a file that gives no more.
bool ReadNext(TMovieState& state, AVPacket* packet) {
    const int result = Av().av_read_frame(state.format, packet);
    if (result >= 0) {
        Route(state, packet);
        return true;
    }
    if (result == AVERROR(EAGAIN)) {
        std::this_thread::sleep_for(kRetryWait);
        return true;
    }
    // FFmpeg marks the input as ended on a read error too: only its error tells them apart.
    const int error = state.format->pb ? state.format->pb->error : 0;
    if (error < 0 && error != AVERROR_EOF) {
        Warn(state, error);
    } else if (result != AVERROR_EOF && !Av().avio_feof(state.format->pb)) {
        Warn(state, result);
    }
    return false;
}

// Reads packets until the movie has been played out; false when aborted.
bool ReadLoop(TMovieState& state) {
    AVPacket* packet = Av().av_packet_alloc();
    if (!packet) return false;
    bool atEnd = false;
    while (!state.abortRequest) {
        if (atEnd) {
            if (PlayedOut(state)) break;
            std::this_thread::sleep_for(kFullWait);
        } else if (QueuesFull(state)) {
            // The queues filled up with sound before the first picture's packets came: the
            // picture cannot come before the sound has played some of them.
            if (state.video.queue.GetCount() == 0) state.audio.started = true;
            std::this_thread::sleep_for(kFullWait);
        } else if (!ReadNext(state, packet)) {
            atEnd = true;
            StartDraining(state);
        }
    }
    Av().av_packet_free(&packet);
    return !state.abortRequest;
}

}  // namespace

// SDL's audio starts with the first movie, here on the main thread: the game's start neither
// waits for it nor runs its watcher of devices. Without it a movie plays silently.
void OpenMovieStream(TMovieState& state, const std::string& fileName, TMovieSource& source) {
    std::string error;
    SdlSystem::InitAudio(error);
    state.fileName = fileName;
    state.source = &source;
    state.decodeThread = ThreadStart::StartThread([&state] { MovieDecodeThread(state); });
}

void MovieCloseStream(TMovieState& state) {
    state.abortRequest = true;
    state.audio.queue.Abort();
    state.video.queue.Abort();
    {
        std::lock_guard lock(state.video.pictureMutex);
    }
    state.video.pictureCondition.notify_all();
    if (state.decodeThread.joinable()) state.decodeThread.join();
    if (state.refreshThread.joinable()) state.refreshThread.join();
}

void MovieDecodeThread(TMovieState& state) {
    bool ended = false;
    if (OpenInput(state) && OpenComponents(state)) {
        ended = ReadLoop(state);
        state.playedOut = ended;
    } else {
        state.failed = true;
    }
    MovieCloseAudio(state);
    MovieCloseVideo(state);
    Av().avformat_close_input(&state.format);
    if (ended || state.failed) PushMovieEvent(MovieEvents().quit);
}

void MovieRefreshThread(TMovieState& state) {
    while (!state.abortRequest) {
        if (!state.refreshPending.exchange(true)) PushMovieEvent(MovieEvents().refresh);
        std::this_thread::sleep_for(kRefreshPeriod);
    }
}

int MovieDecodeInterrupt(void* state) {
    return static_cast<TMovieState*>(state)->abortRequest ? 1 : 0;
}
