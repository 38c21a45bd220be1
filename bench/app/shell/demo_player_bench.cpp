// The player playing the demo's room while the hero walks to and fro, the music plays and
// his first line is shown: its frame rate, its CPU time per frame against a bare OpenGL loop
// drawing the same pictures (bare_demo_frames_probe.cpp, run before and after the player so
// that both see the same machine) through the same off-screen frame and straight into the
// window, and its peak memory beside the size of all the demo's pictures decoded. Run it like the idle-player benchmark, under xvfb-run with
// LIBGL_ALWAYS_SOFTWARE=1, from a Release build without sanitizers.
#include <benchmark/benchmark.h>
#include <signal.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <optional>
#include <thread>

#include "app/shell/player_watch.h"
#include "support/bench_check.h"
#include "support/player_process.h"
#include "support/probe_run.h"
#include "support/real_input.h"
#include "support/temp_directory.h"

namespace {

using TClockType = std::chrono::steady_clock;

constexpr int kStartTimeoutMs = 30000;
constexpr int kGameWidth = 800;
constexpr int kGameHeight = 600;
constexpr uint32_t kRoomWall = 0x968C78;  // the room's wall at (20, 100)
constexpr auto kWalk = std::chrono::milliseconds(1500);
constexpr const char* kBareSeconds = "6";

// Width x height x 4 of every PNG of the demo, read from their headers.
double DecodedPictureBytes() {
    double bytes = 0.0;
    for (const auto& entry : std::filesystem::directory_iterator(QV_DEMO_DIR "/gfx")) {
        std::ifstream file(entry.path(), std::ios::binary);
        unsigned char header[24] = {};
        if (!file.read(reinterpret_cast<char*>(header), sizeof header)) continue;
        auto big = [&](int at) {
            return double(uint32_t(header[at]) << 24 | uint32_t(header[at + 1]) << 16 |
                          uint32_t(header[at + 2]) << 8 | uint32_t(header[at + 3]));
        };
        bytes += big(16) * big(20) * 4.0;
    }
    return bytes;
}

// One run of the bare loop ("window" or "framebuffer"): its CPU milliseconds per frame (-1
// when it failed) and its peak memory.
struct TBareRun {
    double cpuMsPerFrame = -1.0;
    double peakBytes = 0.0;
};

TBareRun RunBare(const std::string& mode) {
    const std::optional<std::string> text =
        RunProbe({QV_PROBE_PATH, QV_DEMO_DIR "/gfx", kBareSeconds, mode});
    long frames = 0;
    double cpu = 0.0;
    long peakKib = 0;
    if (!text || std::sscanf(text->c_str(), "%ld %lf %ld", &frames, &cpu, &peakKib) != 3 ||
        frames <= 0) {
        return {};
    }
    return {cpu * 1000.0 / double(frames), double(peakKib) * 1024.0};
}

void BM_DemoPlayer(benchmark::State& state) {
    TTempDirectory home;
    home.Write("work/.keep", "");
    TSwapCounter counter(home.File("swaps"));
    if (!BenchCheck(state, counter.Ready(), "the swap counter could not be made")) return;
    double framesPerSecond = 0.0;
    double cpuMsPerFrame = 0.0;
    double peak = 0.0;
    double bareMsPerFrame = 0.0;
    double bareWindowMsPerFrame = 0.0;
    double barePeak = 0.0;
    for (auto _ : state) {
        const TBareRun bareBefore = RunBare("framebuffer");
        const TBareRun bareWindowBefore = RunBare("window");
        TPlayerProcess player(TPlayerProcess::TOptions{
            home.Path(),
            home.File("work"),
            {"-w", QV_DEMO_DIR "/demo.xml"},
            {"LD_PRELOAD=" QV_PRELOAD_PATH, "QV_SWAP_COUNT_FILE=" + home.File("swaps"),
             "ASAN_OPTIONS=verify_asan_link_order=0"}});
        if (!BenchCheck(state, player.WaitForWindow(kStartTimeoutMs),
                        "the player showed no window: " + player.StandardError())) {
            break;
        }
        TShownGame game(player, kGameWidth, kGameHeight);
        if (!BenchCheck(state, game.WaitFor(20, 100, kRoomWall, kStartTimeoutMs),
                        "the room was not shown: " + player.StandardError())) {
            break;
        }
        const TClockType::time_point start = TClockType::now();
        const double cpuStart = CpuSeconds(player.Pid());
        const uint64_t swapsStart = counter.Swaps();
        for (int x : {150, 650, 150, 650}) {
            game.MoveTo(x, 490);
            game.Click(1);
            std::this_thread::sleep_for(kWalk);
        }
        const double cpuEnd = CpuSeconds(player.Pid());
        const uint64_t swapsEnd = counter.Swaps();
        const double wall = std::chrono::duration<double>(TClockType::now() - start).count();
        peak = PeakBytes(player.Pid());
        player.Signal(SIGTERM);
        player.WaitForExit(kStartTimeoutMs);
        if (!BenchCheck(state, cpuStart >= 0.0 && cpuEnd >= cpuStart && swapsEnd > swapsStart,
                        "the player stopped drawing: " + player.StandardError())) {
            break;
        }
        const TBareRun bareAfter = RunBare("framebuffer");
        const TBareRun bareWindowAfter = RunBare("window");
        if (!BenchCheck(state,
                        bareBefore.cpuMsPerFrame > 0.0 && bareAfter.cpuMsPerFrame > 0.0 &&
                            bareWindowBefore.cpuMsPerFrame > 0.0 &&
                            bareWindowAfter.cpuMsPerFrame > 0.0,
                        "the bare loop failed")) {
            break;
        }
        bareMsPerFrame = (bareBefore.cpuMsPerFrame + bareAfter.cpuMsPerFrame) / 2.0;
        bareWindowMsPerFrame =
            (bareWindowBefore.cpuMsPerFrame + bareWindowAfter.cpuMsPerFrame) / 2.0;
        barePeak = std::max(bareBefore.peakBytes, bareAfter.peakBytes);
        framesPerSecond = double(swapsEnd - swapsStart) / wall;
        cpuMsPerFrame = (cpuEnd - cpuStart) * 1000.0 / double(swapsEnd - swapsStart);
        state.SetIterationTime(wall);
    }
    state.counters["frames_per_s"] = framesPerSecond;
    state.counters["cpu_ms_per_frame"] = cpuMsPerFrame;
    state.counters["bare_cpu_ms_per_frame"] = bareMsPerFrame;
    state.counters["bare_window_cpu_ms_per_frame"] = bareWindowMsPerFrame;
    state.counters["ratio_vs_bare"] = bareMsPerFrame > 0.0 ? cpuMsPerFrame / bareMsPerFrame : 0.0;
    state.counters["ratio_vs_bare_window"] =
        bareWindowMsPerFrame > 0.0 ? cpuMsPerFrame / bareWindowMsPerFrame : 0.0;
    state.counters["peak_MiB"] = peak / (1024.0 * 1024.0);
    state.counters["bare_peak_MiB"] = barePeak / (1024.0 * 1024.0);
    state.counters["pictures_decoded_MiB"] = DecodedPictureBytes() / (1024.0 * 1024.0);
}
BENCHMARK(BM_DemoPlayer)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

}  // namespace
