// The real player's start, from the start of the process to its first game frame on the
// screen, against a bare process (the shell probe's "start") that does the same visible
// work: it loads the same file with the database library alone, shows the loading screen
// in an SDL window with an OpenGL context, a frame for each table read as the player does,
// then decodes the pictures the player's first frame shows with libpng and draws them once. Both are watched alike, from outside and from the start of the process, until the
// probed pixel shows the first scene's wall, which only the room's picture brings on either
// side; the sides take turns first. On the demo as it is and on a generated project file of
// more than 20 MB, the demo game with many more scenes that are never shown. Needs an X
// display (the benchmark runner's Xvfb). Prints the median of the pairs' ratios for both
// files, each of which must stay within 1.15, the largest one, the median of the ratios of
// the CPU time both processes had taken when the scene showed, and where the player's time
// went, step by step, in one more start that writes its steps into its log.
#include <benchmark/benchmark.h>
#include <signal.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "app/shell/bench_x_display.h"
#include "app/shell/player_watch.h"
#include "model/core/quorvellan_object.h"
#include "model/core/value_kind.h"
#include "model/game/quorvellan_game.h"
#include "model/schema/game_schema_names.h"
#include "model/xml/xml_file_reader.h"
#include "model/xml/xml_file_writer.h"
#include "support/bench_check.h"
#include "support/generated_objects.h"
#include "support/median.h"
#include "support/pixel_watch.h"
#include "support/player_process.h"
#include "support/temp_directory.h"

namespace {

constexpr int kMegabytes = 20;
constexpr int kTimeoutMs = 120000;
constexpr double kBound = 1.15;
// The demo's first scene at this game pixel: its wall, which nothing covers.
constexpr int kProbeX = 400;
constexpr int kProbeY = 150;
constexpr uint32_t kWall = 0x968C78;

// A scene full of objects with polygons, sprites and actions, as a large game has them.
void AddScene(TQuorvellanGame& db, int number) {
    TQuorvellanObject game = db.GetGameObject();
    const std::string prefix = "Generated scene " + std::to_string(number);
    TQuorvellanObject scene = Create(db, eScenes, game, GameSceneLinks, prefix);
    for (int i = 0; i < 40; ++i) {
        const std::string name = prefix + " object " + std::to_string(i);
        TQuorvellanObject object = AddGeneratedObject(db, scene, i, name);
        AddGeneratedAction(db, object, scene, name);
    }
}

// Both loading steps, as the player takes them before its first frame.
bool LoadWhole(TQuorvellanGame& db, const std::string& path) {
    TXMLFileReader reader;
    return db.LoadGame(path, reader) && db.LoadFromReader(reader, nullptr, {});
}

// The demo game in a directory of its own, its project file grown past the size.
class TBigGame {
public:
    explicit TBigGame(size_t minimumSize) {
        std::filesystem::copy(QV_DEMO_DIR, m_dir.File("game"),
                              std::filesystem::copy_options::recursive);
        // The intro movie, the start action's scenes and the fades take as long as the game
        // says, whatever the start costs: the player starts without them, straight into the
        // first scene.
        m_dir.Write("work/.keep", "");
        m_dir.Write("data/qvplayer/Demo/config.ini", "Intro=no\n");
        TQuorvellanGame db(TQuorvellanGame::eKeepRandomSequence);
        if (!LoadWhole(db, m_dir.File("game/demo.xml")))
            return;
        TQuorvellanObject game = db.GetGameObject();
        game.ClearLink(GameStartAction, false);
        game.SetInt(GameFadeDelay, 0, eWriteQuiet);
        std::string text;
        for (int scenes = 0; scenes == 0 || text.size() < minimumSize; scenes += 20) {
            for (int i = 0; i < 20 && minimumSize > 0; ++i) AddScene(db, scenes + i);
            TXMLFileWriter writer;
            writer.OpenForWrite(Path());
            db.Save(false, writer, {});
            text = writer.GetText();
        }
        std::ofstream(Path(), std::ios::binary) << text;
        m_size = text.size();
    }

    std::string Path() const { return m_dir.File("game/big.xml"); }
    const TTempDirectory& Dir() const { return m_dir; }
    // What the player wrote into its messages.log, wherever its base directory is.
    std::string Log() const {
        std::string text;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(m_dir.Path())) {
            if (entry.path().filename() == "messages.log")
                text += m_dir.Read(std::filesystem::relative(entry.path(), m_dir.Path()).string());
        }
        return text;
    }
    size_t Size() const { return m_size; }

private:
    TTempDirectory m_dir;
    size_t m_size = 0;
};

// The demo as it is (megabytes 0) or grown past the megabytes.
const TBigGame& BigGame(int megabytes) {
    static const TBigGame demo(0);
    if (megabytes == 0)
        return demo;
    static const TBigGame big(size_t(kMegabytes) << 20);
    return big;
}

double Since(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Seconds from the start of the process to the first scene on the screen, and the CPU time
// the process (all its threads) had taken by then; 0 when it never showed, with what the
// process said.
double StartSeconds(const TBigGame& game, const std::string& program,
                    const std::vector<std::string>& args, double& cpuSeconds,
                    std::string& failure) {
    int64_t lastPixel = -1;
    const auto start = std::chrono::steady_clock::now();
    TPlayerProcess process(
        TPlayerProcess::TOptions{game.Dir().Path(), game.Dir().File("work"), args, {}, program});
    // Only that pixel is read: a grab of the whole window every few milliseconds would load
    // the X server, and the processors the process shares with it, for as long as the window
    // is open, which is longer for the player (its loading screen) than for the bare side.
    TPixelWatch probe(process.Pid(), kProbeX, kProbeY);
    double seconds = 0;
    // The pixel is watched from the start, on both sides alike: a wait for the window at a
    // coarser step first would add up to that step to the side whose scene follows its
    // window at once, the bare one.
    while (Since(start) * 1000 < kTimeoutMs && !process.HasExited()) {
        lastPixel = probe.Read();
        if (lastPixel == kWall) {
            seconds = Since(start);
            cpuSeconds = CpuSeconds(process.Pid());
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    process.Signal(SIGTERM);
    process.WaitForExit(kTimeoutMs);
    if (seconds == 0) {
        failure = (program.empty() ? "the player" : program) +
                  " did not show the first scene (last pixel " + std::to_string(lastPixel) +
                  ", exit code " + std::to_string(process.ExitCode()) +
                  "): " + process.StandardError() + game.Log();
    }
    return seconds;
}

// One more start of the player with its start-up steps written into a log of its own,
// printed as they came: the milliseconds since the start at each step's end. False when the
// player did not show the scene or wrote no step.
bool PrintStartupSteps(const TBigGame& game, int megabytes, std::string& failure) {
    const std::string log = game.Dir().File("steps.log");
    std::filesystem::remove(log);
    double cpu = 0;
    if (StartSeconds(game, {}, {"-w", "-ll", "info", "-lf", log, game.Path()}, cpu, failure) == 0)
        return false;
    std::ifstream file(log);
    const std::regex step("Start-up step '(.*)' ended after ([0-9.]+) ms");
    std::string line;
    int steps = 0;
    std::smatch match;
    while (std::getline(file, line)) {
        if (!std::regex_search(line, match, step))
            continue;
        std::printf("start-up of %d MB, step %-40s %8s ms\n", megabytes,
                    ("'" + match[1].str() + "'").c_str(), match[2].str().c_str());
        ++steps;
    }
    std::fflush(stdout);
    if (steps == 0)
        failure = "the player wrote no start-up step into " + log;
    return steps > 0;
}

void BM_PlayerStartAgainstBareStart(benchmark::State& state) {
    std::string displayError;
    if (!BenchCheck(state, HoldBenchDisplay(displayError), displayError))
        return;
    const TBigGame& game = BigGame(int(state.range(0)));
    if (game.Size() == 0) {
        state.SkipWithError("the demo game could not be loaded");
        return;
    }
    double bare = 0;
    double player = 0;
    std::vector<double> ratios;
    std::vector<double> cpuRatios;
    bool bareFirst = false;
    for (auto _ : state) {
        std::string failure;
        double bareSeconds = 0, bareCpu = 0;
        double playerSeconds = 0, playerCpu = 0;
        auto runBare = [&] {
            bareSeconds =
                StartSeconds(game, QV_PROBE_PATH, {"start", game.Path()}, bareCpu, failure);
            return bareSeconds > 0;
        };
        auto runPlayer = [&] {
            playerSeconds = StartSeconds(game, {}, {"-w", game.Path()}, playerCpu, failure);
            return playerSeconds > 0;
        };
        const bool ran = bareFirst ? runBare() && runPlayer() : runPlayer() && runBare();
        if (!ran) {
            state.SkipWithError(failure.c_str());
            return;
        }
        bareFirst = !bareFirst;
        bare += bareSeconds;
        player += playerSeconds;
        ratios.push_back(playerSeconds / bareSeconds);
        if (bareCpu > 0 && playerCpu > 0)
            cpuRatios.push_back(playerCpu / bareCpu);
    }
    const double ratio = Median(ratios);
    const double cpuRatio = cpuRatios.size() == ratios.size() ? Median(cpuRatios) : 0;
    state.counters["megabytes"] = double(game.Size()) / double(1 << 20);
    state.counters["bare_ms"] = benchmark::Counter(bare * 1000, benchmark::Counter::kAvgIterations);
    state.counters["player_ms"] =
        benchmark::Counter(player * 1000, benchmark::Counter::kAvgIterations);
    state.counters["ratio"] = ratio;
    state.counters["ratio_max"] = *std::max_element(ratios.begin(), ratios.end());
    state.counters["cpu_ratio"] = cpuRatio;
    // The start is what the user waits for: the bound holds for the wall time's median. The
    // CPU ratio also counts the work the player's other threads (drawing, sound) do beside
    // the load.
    std::string failure;
    if (!BenchCheck(state, PrintStartupSteps(game, int(state.range(0)), failure), failure))
        return;
    BenchCheck(state, ratio <= kBound,
               "the player took " + std::to_string(ratio) + " times the bare start (" +
                   std::to_string(player * 1000 / double(ratios.size())) + " ms against " +
                   std::to_string(bare * 1000 / double(ratios.size())) + " ms, CPU time " +
                   std::to_string(cpuRatio) + " times)");
}
// The demo as it is and the large file. An even number of pairs, so that each side goes
// first as often.
BENCHMARK(BM_PlayerStartAgainstBareStart)
    ->Arg(0)
    ->Arg(kMegabytes)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(12);

}  // namespace
