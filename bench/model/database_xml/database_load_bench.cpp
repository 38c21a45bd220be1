// Loading generated project files of 20 and 100 MB into the game database, both loading
// steps as the player runs them, against a bare libxml2 parse of the same file that walks
// every attribute and converts its number: the time of the load (paired runs, ratio
// against the bare side; also against libxml2's streaming parser, which keeps no tree) and
// the peak memory of each, measured in a process of its own (the probe program) and
// reported against the file's size.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>

#include "bare_walk.h"
#include "model/core/quorvellan_object.h"
#include "model/game/quorvellan_game.h"
#include "model/schema/game_schema_names.h"
#include "model/xml/xml_file_reader.h"
#include "model/xml/xml_file_writer.h"
#include "support/bench_check.h"
#include "support/generated_objects.h"
#include "support/probe_run.h"

namespace {

using TClockType = std::chrono::steady_clock;

// Scenes full of objects with polygons, sprites and actions, as a large game has them.
void AddScene(TQuorvellanGame& db, int number) {
    TQuorvellanObject game = db.GetGameObject();
    std::string prefix = "Scene " + std::to_string(number);
    TQuorvellanObject scene = Create(db, eScenes, game, GameSceneLinks, prefix);
    scene.SetPath(SceneBackgroundMusic, "music/scene" + std::to_string(number) + ".ogg",
                  eWriteQuiet);
    for (int i = 0; i < 40; ++i) {
        std::string name = prefix + " object " + std::to_string(i);
        TQuorvellanObject object = AddGeneratedObject(db, scene, i, name);
        TQuorvellanObject sprite = Create(db, eSprites, object, ObjectSprite, name);
        TSprite picture;
        picture.SetPath("gfx/" + std::to_string(number) + "/" + std::to_string(i) + ".png");
        picture.SetTransparency(eTransparencyAlpha, 0);
        sprite.SetSprite(SpriteSprite, picture, eWriteQuiet);
        AddGeneratedAction(db, object, scene, name);
    }
}

std::string SaveText(TQuorvellanGame& db) {
    TXMLFileWriter writer;
    writer.OpenForWrite("generated.xml");
    db.Save(false, writer, {});
    return std::string(writer.GetText());
}

// Scenes are added until the saved text has the size; the first batch tells how many.
std::string MakeProjectText(size_t minimumBytes) {
    TQuorvellanGame db(TQuorvellanGame::eKeepRandomSequence);
    // A game with scenes needs its first character.
    TQuorvellanObject game = db.GetGameObject();
    TQuorvellanObject hero = Create(db, eCharacters, game, GameCharacterLinks, "Hero");
    game.SetLink(GameFirstCharacter, hero, false);
    int scenes = 0;
    std::string text;
    while (text.size() < minimumBytes) {
        const size_t perScene = scenes > 0 ? text.size() / size_t(scenes) : 0;
        const int more = perScene > 0 ? int((minimumBytes - text.size()) / perScene) + 1 : 20;
        for (int i = 0; i < more; ++i) AddScene(db, scenes++);
        text = SaveText(db);
    }
    return text;
}

// The generated projects, written once per run into a directory of their own.
class TProjects {
public:
    ~TProjects() {
        std::error_code ignored;
        if (!m_directory.empty())
            std::filesystem::remove_all(m_directory, ignored);
    }

    static TProjects& Get() {
        static TProjects projects;
        return projects;
    }

    // The path of a project file of at least that many megabytes; empty when it could not
    // be written.
    const std::string& PathOf(int megabytes) {
        std::string& path = m_paths[megabytes];
        if (!path.empty())
            return path;
        if (m_directory.empty()) {
            char pattern[] = "/tmp/qv_load_bench_XXXXXX";
            if (!mkdtemp(pattern))
                return path;
            m_directory = pattern;
        }
        const std::string text = MakeProjectText(size_t(megabytes) << 20);
        const std::string file = m_directory + "/project" + std::to_string(megabytes) + ".xml";
        std::ofstream out(file, std::ios::binary);
        out.write(text.data(), std::streamsize(text.size()));
        if (out.good())
            path = file;
        return path;
    }

private:
    std::string m_directory;
    std::map<int, std::string> m_paths;
};

int64_t LoadBothSteps(const std::string& path) {
    TQuorvellanGame db(TQuorvellanGame::eKeepRandomSequence);
    TXMLFileReader reader;
    if (!db.LoadGame(path, reader) || !db.LoadFromReader(reader, nullptr, {}))
        return -1;
    return db.GetObjectCount(eActionParts);
}

template <typename Work>
double Seconds(Work work, int64_t& result) {
    const TClockType::time_point start = TClockType::now();
    result = work();
    return std::chrono::duration<double>(TClockType::now() - start).count();
}

double FileMegabytes(const std::string& path) {
    return double(std::filesystem::file_size(path)) / double(1 << 20);
}

void BM_LoadAgainstBareParse(benchmark::State& state) {
    const std::string& path = TProjects::Get().PathOf(int(state.range(0)));
    if (!BenchCheck(state, !path.empty(), "the project file could not be written"))
        return;
    double bare = 0.0;
    double stream = 0.0;
    double load = 0.0;
    for (auto _ : state) {
        int64_t attributes = 0;
        int64_t streamed = 0;
        int64_t actionParts = 0;
        bare += Seconds([&] { return BareParseAndWalk(path); }, attributes);
        stream += Seconds([&] { return BareStreamAndConvert(path); }, streamed);
        const double seconds = Seconds([&] { return LoadBothSteps(path); }, actionParts);
        load += seconds;
        state.SetIterationTime(seconds);
        if (!BenchCheck(state, attributes > 0 && streamed == attributes, "a bare parse failed") ||
            !BenchCheck(state, actionParts > 0, "the load failed")) {
            break;
        }
    }
    if (state.iterations() == 0)
        return;
    const double iterations = double(state.iterations());
    state.counters["file_mib"] = FileMegabytes(path);
    state.counters["bare_ms"] = bare * 1000.0 / iterations;
    state.counters["load_ms"] = load * 1000.0 / iterations;
    state.counters["ratio_vs_bare"] = load / bare;
    state.counters["stream_ms"] = stream * 1000.0 / iterations;
    state.counters["ratio_vs_stream"] = load / stream;
}
BENCHMARK(BM_LoadAgainstBareParse)
    ->Arg(20)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

// Runs the probe on the file; its peak resident memory in bytes, or -1 when it failed. The
// probe reads its own peak: the count of the finished child would include the pages it had
// from this process before its exec.
double ProbePeakBytes(const char* mode, const std::string& path) {
    const std::optional<std::string> text = RunProbe({QV_PROBE_PATH, mode, path});
    long long count = 0;
    long peakKib = 0;
    if (!text || std::sscanf(text->c_str(), "%lld %ld", &count, &peakKib) != 2 || count <= 0) {
        return -1.0;
    }
    return double(peakKib) * 1024.0;
}

void BM_LoadPeakMemory(benchmark::State& state) {
    const std::string& path = TProjects::Get().PathOf(int(state.range(0)));
    if (!BenchCheck(state, !path.empty(), "the project file could not be written"))
        return;
    const double fileBytes = double(std::filesystem::file_size(path));
    double load = 0.0;
    double bare = 0.0;
    for (auto _ : state) {
        load = ProbePeakBytes("load", path);
        bare = ProbePeakBytes("bare", path);
        if (!BenchCheck(state, load > 0.0 && bare > 0.0, "a probe failed"))
            return;
    }
    state.counters["file_mib"] = fileBytes / double(1 << 20);
    state.counters["load_peak_mib"] = load / double(1 << 20);
    state.counters["load_peak_vs_file"] = load / fileBytes;
    state.counters["bare_peak_mib"] = bare / double(1 << 20);
    state.counters["bare_peak_vs_file"] = bare / fileBytes;
}
BENCHMARK(BM_LoadPeakMemory)->Arg(20)->Arg(100)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
