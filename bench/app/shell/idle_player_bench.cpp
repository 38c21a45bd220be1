// The player showing the demo's room while nobody plays, its frames filling the window: its CPU
// time per frame against a bare OpenGL loop (bare_demo_frames_probe.cpp, "still") drawing the
// same pictures straight into a window of its own at the player's frame rate, run before and
// after the player so that both see the same machine. The ratio must stay within 1.2, which
// the benchmark checks, as it checks that the player showed the room, that the bare loop drew
// it and that both ran at the same rate. The player plays silently (-ns): the bare loop has
// no sound either. Its swaps are counted by a small library preloaded into it. Run it under
// xvfb-run with LIBGL_ALWAYS_SOFTWARE=1 for Mesa's software OpenGL, from a Release build
// without sanitizers.
#include <benchmark/benchmark.h>
#include <signal.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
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
// The pointer rests here, over the room's floor, as the bare loop draws it.
constexpr int kPointerX = 650;
constexpr int kPointerY = 490;
// The first scene's start is over by then (the hero's first line included).
constexpr auto kSettle = std::chrono::seconds(8);
constexpr auto kMeasured = std::chrono::seconds(6);
constexpr const char* kBareSeconds = "6";
constexpr double kBound = 1.2;
// How far the bare loop's frame rate may be from the player's.
constexpr double kRateTolerance = 0.15;

struct TRun {
    double framesPerSecond = 0.0;
    double cpuMsPerFrame = 0.0;
    std::string error;
};

TRun RunPlayer(const TTempDirectory& home, const TSwapCounter& counter) {
    TPlayerProcess player(CountedPlayer(home, {"-w", "-ns", QV_DEMO_DIR "/demo.xml"}));
    TRun run;
    if (!player.WaitForWindow(kStartTimeoutMs)) {
        run.error = "the player showed no window: " + player.StandardError();
        return run;
    }
    TShownGame game(player, kGameWidth, kGameHeight);
    if (!game.WaitFor(20, 100, kRoomWall, kStartTimeoutMs) || !game.MoveTo(kPointerX, kPointerY)) {
        run.error = "the room was not shown: " + player.StandardError();
        return run;
    }
    std::this_thread::sleep_for(kSettle);
    const TClockType::time_point start = TClockType::now();
    const double cpuStart = CpuSeconds(player.Pid());
    const uint64_t swapsStart = counter.Swaps();
    std::this_thread::sleep_for(kMeasured);
    const double cpuEnd = CpuSeconds(player.Pid());
    const uint64_t swaps = counter.Swaps() - swapsStart;
    const double wall = std::chrono::duration<double>(TClockType::now() - start).count();
    const bool stillTheRoom = game.WaitFor(20, 100, kRoomWall, kStartTimeoutMs);
    player.Signal(SIGTERM);
    player.WaitForExit(kStartTimeoutMs);
    if (cpuStart < 0.0 || cpuEnd < cpuStart || swaps == 0) {
        run.error = "the player stopped drawing: " + player.StandardError();
    } else if (!stillTheRoom) {
        run.error = "the player left the room";
    } else {
        run.framesPerSecond = double(swaps) / wall;
        run.cpuMsPerFrame = (cpuEnd - cpuStart) * 1000.0 / double(swaps);
    }
    return run;
}

// The bare loop at the frame rate; the probe itself checks that it drew the room.
TRun RunBare(double framesPerSecond) {
    const std::optional<std::string> text = RunProbe(
        {QV_PROBE_PATH, QV_DEMO_DIR "/gfx", kBareSeconds, "still", std::to_string(framesPerSecond)});
    long frames = 0;
    double cpu = 0.0;
    long peakKib = 0;
    TRun run;
    if (!text || std::sscanf(text->c_str(), "%ld %lf %ld", &frames, &cpu, &peakKib) != 3 ||
        frames <= 0) {
        run.error = "the bare loop failed";
        return run;
    }
    run.framesPerSecond = double(frames) / std::atof(kBareSeconds);
    run.cpuMsPerFrame = cpu * 1000.0 / double(frames);
    return run;
}

bool SameRate(double bare, double player) {
    return std::fabs(bare - player) <= kRateTolerance * player;
}

void BM_IdlePlayer(benchmark::State& state) {
    std::string displayError;
    if (!BenchCheck(state, HoldBenchDisplay(displayError), displayError)) return;
    TTempDirectory home;
    home.Write("work/.keep", "");
    // The demo without its intro movie, straight into its first room.
    home.Write("data/qvplayer/Demo/config.ini", "Intro=no\n");
    TSwapCounter counter(SwapCountFile(home));
    if (!BenchCheck(state, counter.Ready(), "the swap counter could not be made")) return;
    TRun player;
    double bareMs = 0.0;
    double bareRate = 0.0;
    for (auto _ : state) {
        player = RunPlayer(home, counter);
        if (!BenchCheck(state, player.error.empty(), player.error)) return;
        const TRun before = RunBare(player.framesPerSecond);
        const TRun after = RunBare(player.framesPerSecond);
        if (!BenchCheck(state, before.error.empty() && after.error.empty(), before.error + after.error)) {
            return;
        }
        bareMs = (before.cpuMsPerFrame + after.cpuMsPerFrame) / 2.0;
        bareRate = (before.framesPerSecond + after.framesPerSecond) / 2.0;
        state.SetIterationTime(std::chrono::duration<double>(kMeasured).count());
    }
    const double ratio = player.cpuMsPerFrame / bareMs;
    state.counters["frames_per_s"] = player.framesPerSecond;
    state.counters["bare_frames_per_s"] = bareRate;
    state.counters["cpu_ms_per_frame"] = player.cpuMsPerFrame;
    state.counters["bare_cpu_ms_per_frame"] = bareMs;
    state.counters["ratio_vs_bare_window"] = ratio;
    const std::string figures = " (" + std::to_string(player.cpuMsPerFrame) + " ms at " +
                                std::to_string(player.framesPerSecond) + " frames/s against " +
                                std::to_string(bareMs) + " ms at " + std::to_string(bareRate) +
                                ")";
    if (!BenchCheck(state, SameRate(bareRate, player.framesPerSecond),
                    "the bare loop did not keep the player's frame rate" + figures)) {
        return;
    }
    BenchCheck(state, ratio <= kBound,
               "an idle frame took " + std::to_string(ratio) + " times the bare loop's" + figures);
}
BENCHMARK(BM_IdlePlayer)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

}  // namespace
