// How long the real player takes to end on a quit asked for in the middle of long work: the
// read of a game's tables, a script that never ends, the intro movie. The time runs from the
// window's close request, as a window manager sends it for its close button, to the end of
// the process. Each must stay within the two seconds a quit may take, which the benchmark
// checks, as it checks that the player was at that work when asked, that the quit (not the
// work's end or a budget) stopped it, and that the player ended cleanly. Run it under
// xvfb-run with LIBGL_ALWAYS_SOFTWARE=1 for Mesa's software OpenGL, from a Release build
// without sanitizers.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "app/shell/bench_x_display.h"
#include "support/bench_check.h"
#include "support/fixture_game.h"
#include "support/fixture_game_parts.h"
#include "support/player_process.h"
#include "support/real_input.h"
#include "support/temp_directory.h"
#include "support/top_level_window.h"

namespace {

using TClockType = std::chrono::steady_clock;

constexpr auto kQuitGoal = std::chrono::seconds(2);
constexpr int kTimeoutMs = 30000;
// So many that the release build reads the game's tables for several seconds.
constexpr int kFillerValueCount = 400000;
constexpr const char* kFixtureLog = "data/Fixture Works/Game Control Fixture/messages.log";
// The garden's sky, which the intro movie shows first in the middle of the window
// (games/demo/make/).
constexpr uint32_t kIntroGarden = 0x5A8CD2;

std::string Read(const TTempDirectory& home, const std::string& name) {
    return home.Exists(name) ? home.Read(name) : std::string();
}

bool WaitForLog(const TTempDirectory& home, const std::string& text) {
    const auto end = TClockType::now() + std::chrono::milliseconds(kTimeoutMs);
    while (TClockType::now() < end) {
        if (Read(home, kFixtureLog).find(text) != std::string::npos) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

bool NearColour(uint32_t a, uint32_t b) {
    for (int shift = 0; shift <= 16; shift += 8) {
        if (std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)) > 24) return false;
    }
    return true;
}

// One kind of long work: the game it needs and the player's arguments, the wait until the
// player is at it, and the test afterwards that the quit stopped it.
struct TQuitCase {
    std::vector<std::string> (*prepare)(const TTempDirectory& home);
    bool (*busy)(TPlayerProcess& player, const TTempDirectory& home);
    bool (*stoppedByTheQuit)(const TTempDirectory& home);
};

std::vector<std::string> LongTableGame(const TTempDirectory& home) {
    FixtureGame::CopyInto(home, "game");
    home.Write("game/long.xml",
               FixtureGame::WithFillerValues(FixtureGame::Xml(), kFillerValueCount));
    return {"-w", "-ll=info", home.File("game/long.xml")};
}
// The loading bar shows while the tables are read.
bool ShowsTheWindow(TPlayerProcess& player, const TTempDirectory&) {
    return player.WaitForWindow(kTimeoutMs);
}
bool TableReadStopped(const TTempDirectory& home) {
    const std::string log = Read(home, kFixtureLog);
    const size_t stopped = log.find(": The read of long.xml stopped in the table ");
    return stopped != std::string::npos &&
           log.find(": the player was asked to end\n", stopped) != std::string::npos;
}

std::vector<std::string> RunawayScriptGame(const TTempDirectory& home) {
    FixtureGame::CopyInto(home, "game");
    home.Write("game/game.xml", FixtureGame::WithStartScript(
                                    FixtureGame::Xml(), "print('hang begins') while true do end"));
    return {"-w", "-ll=info", home.File("game/game.xml")};
}
bool RunsTheScript(TPlayerProcess& player, const TTempDirectory& home) {
    if (!player.WaitForWindow(kTimeoutMs) || !WaitForLog(home, "hang begins")) return false;
    // Well inside the loop, and long before the script's budget could end it.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    return true;
}
bool ScriptStopped(const TTempDirectory& home) {
    const std::string log = Read(home, kFixtureLog);
    return log.find("was stopped because the player is quitting") != std::string::npos &&
           log.find("ran for more than") == std::string::npos;
}

// The demo with its intro movie, which its config plays by default.
std::vector<std::string> DemoGame(const TTempDirectory&) {
    return {"-w", QV_DEMO_DIR "/demo.xml"};
}
bool ShowsTheIntro(TPlayerProcess& player, const TTempDirectory&) {
    if (!player.WaitForWindow(kTimeoutMs)) return false;
    TShownGame game(player, 800, 600);
    const auto end = TClockType::now() + std::chrono::milliseconds(kTimeoutMs);
    while (TClockType::now() < end) {
        if (game.Grab() && NearColour(game.At(400, 300), kIntroGarden)) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}
// The intro lasts longer than the quit may take: an end within the goal is the quit's.
bool AnyEnd(const TTempDirectory&) { return true; }

void BM_Quit(benchmark::State& state, TQuitCase quitCase) {
    std::string displayError;
    if (!BenchCheck(state, HoldBenchDisplay(displayError), displayError)) return;
    double seconds = 0.0;
    for (auto _ : state) {
        TTempDirectory home;
        home.Write("work/.keep", "");
        TPlayerProcess player({home.Path(), home.File("work"), quitCase.prepare(home)});
        if (!BenchCheck(state, quitCase.busy(player, home),
                        "the player was not at the work: " + player.StandardError())) {
            return;
        }
        const TClockType::time_point asked = TClockType::now();
        if (!BenchCheck(state, TopLevelWindow::AskToClose(player.WindowId()),
                        "the close request could not be sent")) {
            return;
        }
        const bool ended = player.WaitForExit(kTimeoutMs);
        seconds = std::chrono::duration<double>(TClockType::now() - asked).count();
        state.SetIterationTime(seconds);
        if (!BenchCheck(state, ended && player.ExitCode() == 0,
                        "the player did not end cleanly: " + player.StandardError()) ||
            !BenchCheck(state, quitCase.stoppedByTheQuit(home),
                        "the quit did not stop the work: " + Read(home, kFixtureLog))) {
            return;
        }
    }
    state.counters["quit_ms"] = seconds * 1000.0;
    BenchCheck(state, seconds <= std::chrono::duration<double>(kQuitGoal).count(),
               "the player took " + std::to_string(seconds) + " s to end on the quit");
}
BENCHMARK_CAPTURE(BM_Quit, DuringTheTableRead,
                  TQuitCase{&LongTableGame, &ShowsTheWindow, &TableReadStopped})
    ->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Quit, DuringARunawayScript,
                  TQuitCase{&RunawayScriptGame, &RunsTheScript, &ScriptStopped})
    ->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Quit, DuringTheIntroMovie, TQuitCase{&DemoGame, &ShowsTheIntro, &AnyEnd})
    ->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
