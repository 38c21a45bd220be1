// The video player against the bare libraries: a 640 x 480 and a 1920 x 1080 movie at 25
// pictures a second, played by PlayMovie into the OpenGL renderer, against a loop that only
// decodes the same pictures with FFmpeg, converts them with swscale and has the renderer
// upload and draw each (DrawMovieFrame). Both are measured in CPU time of the whole process
// per picture of the movie, since the player runs at the movie's pace and the loop as fast as
// it can (on a machine too busy for 25 pictures a second the player shows fewer; the counter
// says how many); the player's sound goes to SDL's disk driver, which takes it at the pace of
// a real device. Counters: both times, their ratio, and the largest distance between a shown
// picture and the sound. The benchmark fails when the player costs more than 1.2 times the
// bare loop, or shows a picture more than one frame (40 ms) from the sound.
//
// And the player on a busy machine: a three-second 640 x 480 movie with sound while a busy
// loop runs on every core. Counters: the share of the movie's pictures shown, and the largest
// distance between a shown picture and the sound from the movie's second second on. It fails
// below 90 % shown or beyond 100 ms.
//
// Needs a display with OpenGL; see bench/support/bench_display.h.

#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <ctime>
#include <string>
#include <thread>
#include <vector>

#include "base/thread_start.h"
#include "mmedialib/video/movie_player.h"
#include "movie_writer.h"
#include "support/bench_check.h"
#include "support/bench_display.h"
#include "support/temp_directory.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswscale/swscale.h>
}

namespace {

constexpr int kFramesPerSecond = 25;
constexpr int kFrames = 100;
constexpr double kBound = 1.2;
constexpr double kLargestOffset = 1.0 / kFramesPerSecond;
constexpr int kLoadedFrames = 75;
constexpr double kLoadedShownShare = 0.9;
constexpr double kLoadedLargestOffset = 0.1;

double CpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

// A moving pattern with a tone; empty when it could not be written.
std::string WriteMovie(const TTempDirectory& directory, int width, int height,
                       int frames = kFrames) {
    MovieWriter::TMovie movie;
    movie.framesPerSecond = kFramesPerSecond;
    movie.frames = MovieWriter::ColourFrames({0x204080, 0x806020}, frames, width, height);
    movie.pattern = true;
    movie.audioSeconds = double(frames) / kFramesPerSecond;
    std::string error;
    const std::string written = directory.File(std::to_string(width) + ".mkv");
    return MovieWriter::Write(written, movie, error) ? written : std::string();
}

// Decodes every picture of the movie's video stream, converts it and has the renderer show
// it; the number of pictures.
int BareLoop(const std::string& path, TGraphicsInterface& renderer, int width, int height) {
    AVFormatContext* format = nullptr;
    if (avformat_open_input(&format, path.c_str(), nullptr, nullptr) < 0) return 0;
    avformat_find_stream_info(format, nullptr);
    const int stream = av_find_best_stream(format, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    const AVCodec* decoder = avcodec_find_decoder(format->streams[stream]->codecpar->codec_id);
    AVCodecContext* codec = avcodec_alloc_context3(decoder);
    avcodec_parameters_to_context(codec, format->streams[stream]->codecpar);
    codec->thread_count = 1;
    avcodec_open2(codec, decoder, nullptr);
    AVPacket* packet = av_packet_alloc();
    AVFrame* frame = av_frame_alloc();
    SwsContext* scaler = nullptr;
    // Both sizes are rows of whole blocks of 64 bytes, which swscale's fast paths need.
    std::vector<uint8_t> rgb(size_t(width) * size_t(height) * 3);
    renderer.CreateMovieTexture(width, height, 1.0, true);
    int pictures = 0;
    auto receive = [&] {
        while (avcodec_receive_frame(codec, frame) == 0) {
            scaler = sws_getCachedContext(scaler, frame->width, frame->height,
                                          AVPixelFormat(frame->format), frame->width,
                                          frame->height, AV_PIX_FMT_RGB24, SWS_FAST_BILINEAR,
                                          nullptr, nullptr, nullptr);
            uint8_t* target[4] = {rgb.data(), nullptr, nullptr, nullptr};
            int lineSize[4] = {frame->width * 3, 0, 0, 0};
            sws_scale(scaler, frame->data, frame->linesize, 0, frame->height, target, lineSize);
            renderer.DrawMovieFrame(rgb.data());
            ++pictures;
        }
    };
    while (av_read_frame(format, packet) >= 0) {
        if (packet->stream_index == stream && avcodec_send_packet(codec, packet) >= 0) receive();
        av_packet_unref(packet);
    }
    avcodec_send_packet(codec, nullptr);
    receive();
    renderer.DeleteMovieTexture();
    sws_freeContext(scaler);
    av_frame_free(&frame);
    av_packet_free(&packet);
    avcodec_free_context(&codec);
    avformat_close_input(&format);
    return pictures;
}

// The display's renderer installed for the player, whose sound goes to SDL's disk driver;
// false, with the benchmark failed, when there is no display, movie or sound.
bool SetUpPlayer(benchmark::State& state, const TBenchDisplay& display, const std::string& path) {
    if (!BenchCheck(state, display.ready, "no OpenGL display") ||
        !BenchCheck(state, !path.empty(), "the movie could not be written")) {
        return false;
    }
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", "/dev/null", 1);
    std::string error;
    if (!BenchCheck(state, SdlSystem::InitAudio(error), "no SDL audio: " + error)) return false;
    TGraphicsInterface::SetInstance(display.renderer.get());
    SetMovieFocusQuery([] { return true; });
    return true;
}

// A busy loop on every core while it lives.
class TBusyCores {
public:
    TBusyCores() {
        const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
        for (unsigned i = 0; i < cores; ++i) {
            m_threads.push_back(ThreadStart::StartThread([this] {
                while (!m_stop.load(std::memory_order_relaxed)) {
                }
            }));
        }
    }
    ~TBusyCores() {
        m_stop = true;
        for (std::thread& thread : m_threads) thread.join();
    }
    TBusyCores(const TBusyCores&) = delete;
    TBusyCores& operator=(const TBusyCores&) = delete;

private:
    std::atomic<bool> m_stop = false;
    std::vector<std::thread> m_threads;
};

void BM_PlayMovie(benchmark::State& state) {
    TBenchDisplay& display = TBenchDisplay::Get();
    const int width = int(state.range(0));
    const int height = int(state.range(1));
    TTempDirectory directory;
    const std::string path = WriteMovie(directory, width, height);
    if (!SetUpPlayer(state, display, path)) return;
    double oursCpu = 0, bareCpu = 0, largestOffset = 0;
    int oursPictures = 0, barePictures = 0;
    for (auto _ : state) {
        double start = CpuSeconds();
        const bool played = PlayMovie(path, nullptr, false);
        const double movieCpu = CpuSeconds() - start;
        oursCpu += movieCpu;
        if (!BenchCheck(state, played, "the movie did not play")) return;
        oursPictures += LastMoviePlayback().picturesShown;
        largestOffset = std::max(largestOffset, LastMoviePlayback().largestOffset);
        start = CpuSeconds();
        barePictures += BareLoop(path, *display.renderer, width, height);
        bareCpu += CpuSeconds() - start;
        state.SetIterationTime(movieCpu / kFrames);
    }
    SetMovieFocusQuery({});
    if (!BenchCheck(state, oursPictures > 0 && barePictures > 0, "no pictures shown")) return;
    const double movies = double(state.iterations());
    const double ours = oursCpu / (movies * kFrames);
    const double bare = bareCpu / barePictures;
    state.counters["ours_cpu_ms_per_picture"] = ours * 1000.0;
    state.counters["bare_cpu_ms_per_picture"] = bare * 1000.0;
    state.counters["ratio_vs_bare"] = ours / bare;
    state.counters["pictures_shown_of_100"] = double(oursPictures) / movies;
    state.counters["largest_av_offset_ms"] = largestOffset * 1000.0;
    if (!BenchCheck(state, ours <= kBound * bare,
                    "the player took " + std::to_string(ours / bare) + " times the bare loop")) {
        return;
    }
    BenchCheck(state, largestOffset <= kLargestOffset,
               "a picture was shown " + std::to_string(int(largestOffset * 1000.0)) +
                   " ms from the sound");
}
BENCHMARK(BM_PlayMovie)
    ->Args({640, 480})
    ->Args({1920, 1080})
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

void BM_PlayMovieUnderLoad(benchmark::State& state) {
    TBenchDisplay& display = TBenchDisplay::Get();
    TTempDirectory directory;
    const std::string path = WriteMovie(directory, 640, 480, kLoadedFrames);
    if (!SetUpPlayer(state, display, path)) return;
    int fewestShown = kLoadedFrames;
    double largestOffset = 0, largestSettledOffset = 0;
    for (auto _ : state) {
        bool played = false;
        const auto start = std::chrono::steady_clock::now();
        {
            TBusyCores busy;
            played = PlayMovie(path, nullptr, false);
        }
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        if (!BenchCheck(state, played, "the movie did not play")) return;
        const TMoviePlaybackStats& stats = LastMoviePlayback();
        fewestShown = std::min(fewestShown, stats.picturesShown);
        largestOffset = std::max(largestOffset, stats.largestOffset);
        largestSettledOffset = std::max(largestSettledOffset, stats.largestSettledOffset);
    }
    SetMovieFocusQuery({});
    const double shownShare = double(fewestShown) / kLoadedFrames;
    state.counters["fewest_shown_percent"] = shownShare * 100.0;
    state.counters["largest_av_offset_ms"] = largestOffset * 1000.0;
    state.counters["largest_av_offset_after_1s_ms"] = largestSettledOffset * 1000.0;
    if (!BenchCheck(state, shownShare >= kLoadedShownShare,
                    "only " + std::to_string(fewestShown) + " of " +
                        std::to_string(kLoadedFrames) + " pictures were shown")) {
        return;
    }
    BenchCheck(state, largestSettledOffset <= kLoadedLargestOffset,
               "after the first second a picture was shown " +
                   std::to_string(int(largestSettledOffset * 1000.0)) + " ms from the sound");
}
BENCHMARK(BM_PlayMovieUnderLoad)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
