// Loading generated project files of 20 and 100 MB into the game database, both loading
// steps as the player runs them, against the bare libxml2 work any tree of the same file
// needs: a streaming parse that stores every element name and attribute value and converts
// each value to its number. The load must stay within 1.3 times that side, and what both
// hold is compared (objects, fields and values). A libxml2 tree parse with a walk that
// converts every attribute is timed beside them. The peak memory of the load, measured in
// a process of its own (the probe program), must stay within 4 times the file's size.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>

#include "bare_walk.h"
#include "model/core/data_group.h"
#include "model/core/quorvellan_object.h"
#include "model/core/quorvellan_object_list.h"
#include "model/core/value_kind.h"
#include "model/database/table.h"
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

constexpr double kLoadBound = 1.3;
constexpr double kPeakBound = 4.0;

void CountObject(const TQuorvellanObject& object, TLoadCounts& counts) {
    ++counts.objects;
    const TDataGroup* data = object.GetDataGroup();
    for (const TFieldDefinition* field : data->GetStructure().GetSelectedFields()) {
        if (!data->GetValueSlot(*field))
            continue;
        ++counts.fields;
        counts.values += IsListKind(field->kind) ? int64_t(object.GetListCount(field->id)) : 1;
    }
}

// What the database holds, counted as TBareStore counts the file.
TLoadCounts CountLoaded(const TQuorvellanGame& db) {
    TLoadCounts counts;
    CountObject(db.GetGameObject(), counts);
    TQuorvellanObjectList objects;
    for (const TTable* table : db.GetTablesInOrder()) {
        table->GetObjects(objects, false);
        for (size_t i = 0; i < objects.Count(); ++i) CountObject(objects[i], counts);
    }
    return counts;
}

template <typename Work>
double Seconds(Work work) {
    const TClockType::time_point start = TClockType::now();
    work();
    return std::chrono::duration<double>(TClockType::now() - start).count();
}

double FileMegabytes(const std::string& path) {
    return double(std::filesystem::file_size(path)) / double(1 << 20);
}

void BM_LoadAgainstBareParse(benchmark::State& state) {
    const std::string& path = TProjects::Get().PathOf(int(state.range(0)));
    if (!BenchCheck(state, !path.empty(), "the project file could not be written"))
        return;
    double tree = 0.0;
    double store = 0.0;
    double load = 0.0;
    for (auto _ : state) {
        int64_t attributes = 0;
        tree += Seconds([&] { attributes = BareParseAndWalk(path); });
        bool stored = false;
        TLoadCounts storeCounts;
        {
            TBareStore bare;
            store += Seconds([&] { stored = bare.Parse(path); });
            storeCounts = bare.Count();
        }
        bool loaded = false;
        TLoadCounts loadCounts;
        {
            TQuorvellanGame db(TQuorvellanGame::eKeepRandomSequence);
            const double seconds = Seconds([&] {
                TXMLFileReader reader;
                loaded = db.LoadGame(path, reader) && db.LoadFromReader(reader, nullptr, {});
            });
            load += seconds;
            state.SetIterationTime(seconds);
            loadCounts = CountLoaded(db);
        }
        if (!BenchCheck(state, attributes > 0 && stored, "a bare parse failed") ||
            !BenchCheck(state, loaded, "the load failed") ||
            !BenchCheck(state, storeCounts.objects > 0 && loadCounts == storeCounts,
                        "the database holds " + std::to_string(loadCounts.objects) +
                            " objects, " + std::to_string(loadCounts.fields) + " fields and " +
                            std::to_string(loadCounts.values) + " values, the file " +
                            std::to_string(storeCounts.objects) + ", " +
                            std::to_string(storeCounts.fields) + " and " +
                            std::to_string(storeCounts.values))) {
            return;
        }
    }
    const double iterations = double(state.iterations());
    state.counters["file_mib"] = FileMegabytes(path);
    state.counters["load_ms"] = load * 1000.0 / iterations;
    state.counters["store_ms"] = store * 1000.0 / iterations;
    state.counters["ratio_vs_store"] = load / store;
    state.counters["tree_ms"] = tree * 1000.0 / iterations;
    state.counters["ratio_vs_tree"] = load / tree;
    BenchCheck(state, load <= kLoadBound * store,
               "the load took " + std::to_string(load / store) + " times the bare store");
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
    BenchCheck(state, load <= kPeakBound * fileBytes,
               "the load's peak is " + std::to_string(load / fileBytes) + " times the file");
}
BENCHMARK(BM_LoadPeakMemory)->Arg(20)->Arg(100)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
