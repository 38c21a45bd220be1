// The player showing a static scene in a window: the CPU time it takes per second of wall
// time, and the frame rate its frame pacing gives. The real player runs the fixture game
// under the display this program has (run it under xvfb-run, with LIBGL_ALWAYS_SOFTWARE=1 for
// Mesa's software OpenGL); its swaps are counted by a small library preloaded into it.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/mman.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "app/shell/player_watch.h"
#include "support/bench_check.h"
#include "support/fixture_game.h"
#include "support/player_process.h"
#include "support/temp_directory.h"

namespace {

using TClockType = std::chrono::steady_clock;

constexpr int kStartTimeoutMs = 30000;
// Loading and the first frames are over by then; only the idle scene is measured.
constexpr auto kSettle = std::chrono::seconds(2);
constexpr auto kMeasured = std::chrono::seconds(5);

void BM_IdlePlayer(benchmark::State& state) {
    TTempDirectory home;
    home.Write("work/.keep", "");
    FixtureGame::CopyInto(home, "game");
    TSwapCounter counter(home.File("swaps"));
    if (!BenchCheck(state, counter.Ready(), "the swap counter could not be made"))
        return;
    double cpuPerSecond = 0.0;
    double framesPerSecond = 0.0;
    for (auto _ : state) {
        TPlayerProcess player(TPlayerProcess::TOptions{
            home.Path(),
            home.File("work"),
            {"-w", home.File("game/game.xml")},
            {"LD_PRELOAD=" QV_PRELOAD_PATH, "QV_SWAP_COUNT_FILE=" + home.File("swaps"),
             // A sanitizer build's player would refuse a library loaded before its runtime.
             "ASAN_OPTIONS=verify_asan_link_order=0"}});
        if (!BenchCheck(state, player.WaitForWindow(kStartTimeoutMs),
                        "the player showed no window: " + player.StandardError())) {
            break;
        }
        std::this_thread::sleep_for(kSettle);
        const TClockType::time_point start = TClockType::now();
        const double cpuStart = CpuSeconds(player.Pid());
        const uint64_t swapsStart = counter.Swaps();
        std::this_thread::sleep_for(kMeasured);
        const double cpuEnd = CpuSeconds(player.Pid());
        const uint64_t swapsEnd = counter.Swaps();
        const double wall = std::chrono::duration<double>(TClockType::now() - start).count();
        player.Signal(SIGTERM);
        player.WaitForExit(kStartTimeoutMs);
        if (!BenchCheck(state, cpuStart >= 0.0 && cpuEnd >= cpuStart && swapsEnd > swapsStart,
                        "the player stopped drawing: " + player.StandardError())) {
            break;
        }
        cpuPerSecond = (cpuEnd - cpuStart) / wall;
        framesPerSecond = double(swapsEnd - swapsStart) / wall;
        state.SetIterationTime(wall);
    }
    state.counters["cpu_s_per_s"] = cpuPerSecond;
    state.counters["frames_per_s"] = framesPerSecond;
    state.counters["cpu_ms_per_frame"] =
        framesPerSecond > 0.0 ? cpuPerSecond * 1000.0 / framesPerSecond : 0.0;
}
BENCHMARK(BM_IdlePlayer)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

}  // namespace
