// The player playing the demo's room while the hero walks to and fro, the music plays and
// his first line is shown: its frame rate, its CPU time per frame against a bare OpenGL loop
// drawing the same pictures (bare_demo_frames_probe.cpp, run before and after the player so
// that both see the same machine) through the same off-screen frame and straight into the
// window, and its peak memory beside the size of all the demo's pictures decoded. Run it
// like the idle-player benchmark, under xvfb-run with LIBGL_ALWAYS_SOFTWARE=1, from a Release
// build without sanitizers.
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

#include "app/shell/bench_x_display.h"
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
constexpr uint32_t kHeroSkin = 0xF0C8AA;  // his face, 78 pixels above his feet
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

// The mean of a run before the player and one after it; failed when either failed.
TBareRun MeanOf(const TBareRun& before, const TBareRun& after) {
    if (before.cpuMsPerFrame <= 0.0 || after.cpuMsPerFrame <= 0.0) return {};
    return {(before.cpuMsPerFrame + after.cpuMsPerFrame) / 2.0,
            std::max(before.peakBytes, after.peakBytes)};
}

// The player's run: what it drew while the hero walked, or why it could not be measured.
struct TPlayerRun {
    double framesPerSecond = 0.0;
    double cpuMsPerFrame = 0.0;
    double peakBytes = 0.0;
    double wallSeconds = 0.0;
    std::string error;
};

TPlayerRun RunPlayer(const TTempDirectory& home, const TSwapCounter& counter) {
    TPlayerProcess player(CountedPlayer(home, {"-w", QV_DEMO_DIR "/demo.xml"}));
    TPlayerRun run;
    if (!player.WaitForWindow(kStartTimeoutMs)) {
        run.error = "the player showed no window: " + player.StandardError();
        return run;
    }
    TShownGame game(player, kGameWidth, kGameHeight);
    if (!game.WaitFor(20, 100, kRoomWall, kStartTimeoutMs)) {
        run.error = "the room was not shown: " + player.StandardError();
        return run;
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
    const uint64_t swaps = counter.Swaps() - swapsStart;
    run.wallSeconds = std::chrono::duration<double>(TClockType::now() - start).count();
    run.peakBytes = PeakBytes(player.Pid());
    const bool walked = game.WaitFor(650, 490 - 78, kHeroSkin, kStartTimeoutMs);
    player.Signal(SIGTERM);
    player.WaitForExit(kStartTimeoutMs);
    if (cpuStart < 0.0 || cpuEnd < cpuStart || swaps == 0) {
        run.error = "the player stopped drawing: " + player.StandardError();
        return run;
    }
    if (!walked) {
        run.error = "the hero did not walk where he was sent";
        return run;
    }
    run.framesPerSecond = double(swaps) / run.wallSeconds;
    run.cpuMsPerFrame = (cpuEnd - cpuStart) * 1000.0 / double(swaps);
    return run;
}

double Ratio(double ours, const TBareRun& bare) {
    return bare.cpuMsPerFrame > 0.0 ? ours / bare.cpuMsPerFrame : 0.0;
}

void BM_DemoPlayer(benchmark::State& state) {
    std::string displayError;
    if (!BenchCheck(state, HoldBenchDisplay(displayError), displayError)) return;
    TTempDirectory home;
    home.Write("work/.keep", "");
    TSwapCounter counter(SwapCountFile(home));
    if (!BenchCheck(state, counter.Ready(), "the swap counter could not be made")) return;
    TPlayerRun player;
    TBareRun offscreen, window;
    for (auto _ : state) {
        const TBareRun offscreenBefore = RunBare("framebuffer");
        const TBareRun windowBefore = RunBare("window");
        player = RunPlayer(home, counter);
        if (!BenchCheck(state, player.error.empty(), player.error)) break;
        offscreen = MeanOf(offscreenBefore, RunBare("framebuffer"));
        window = MeanOf(windowBefore, RunBare("window"));
        if (!BenchCheck(state, offscreen.cpuMsPerFrame > 0.0 && window.cpuMsPerFrame > 0.0,
                        "the bare loop failed")) {
            break;
        }
        state.SetIterationTime(player.wallSeconds);
    }
    constexpr double kMiB = 1024.0 * 1024.0;
    state.counters["frames_per_s"] = player.framesPerSecond;
    state.counters["cpu_ms_per_frame"] = player.cpuMsPerFrame;
    state.counters["bare_cpu_ms_per_frame"] = offscreen.cpuMsPerFrame;
    state.counters["bare_window_cpu_ms_per_frame"] = window.cpuMsPerFrame;
    state.counters["ratio_vs_bare"] = Ratio(player.cpuMsPerFrame, offscreen);
    state.counters["ratio_vs_bare_window"] = Ratio(player.cpuMsPerFrame, window);
    state.counters["peak_MiB"] = player.peakBytes / kMiB;
    state.counters["bare_peak_MiB"] = offscreen.peakBytes / kMiB;
    state.counters["pictures_decoded_MiB"] = DecodedPictureBytes() / kMiB;
}
BENCHMARK(BM_DemoPlayer)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

}  // namespace
