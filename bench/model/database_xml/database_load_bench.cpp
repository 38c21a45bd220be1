// Loading a generated project file of more than 20 MB into the game database (parse, read
// every table, set up parents, sort the link index) against a bare libxml2 parse of the same
// bytes. Prints the ratio of the two times.
#include <benchmark/benchmark.h>
#include <libxml/parser.h>

#include <chrono>
#include <string>

#include "model/core/quorvellan_object.h"
#include "model/core/quorvellan_object_list.h"
#include "model/game/quorvellan_game.h"
#include "model/schema/game_schema_names.h"
#include "model/xml/xml_file_reader.h"
#include "model/xml/xml_file_writer.h"

namespace {

constexpr size_t kMinimumSize = 20u << 20;

TQuorvellanObject Create(TQuorvellanGame& db, int tableId, const TQuorvellanObject& parent,
                         int field, const std::string& name) {
    TQuorvellanObject object;
    db.CreateObject(object, tableId, parent, field);
    object.SetName(name);
    return object;
}

// Scenes full of objects with polygons, sprites and actions, as a large game has them.
void AddScene(TQuorvellanGame& db, int number) {
    TQuorvellanObject game = db.GetGameObject();
    std::string prefix = "Scene " + std::to_string(number);
    TQuorvellanObject scene = Create(db, eScenes, game, GameSceneLinks, prefix);
    scene.SetPath(SceneBackgroundMusic, "music/scene" + std::to_string(number) + ".ogg",
                  eWriteQuiet);
    for (int i = 0; i < 40; ++i) {
        std::string name = prefix + " object " + std::to_string(i);
        TQuorvellanObject object = Create(db, eObjects, scene, SceneObjects, name);
        object.SetPoints(ObjectPolygon, {{i, 0}, {i + 40, 0}, {i + 40, 80}, {i, 80}}, eWriteQuiet);
        object.SetPoint(ObjectPosition, {i * 10, 300}, eWriteQuiet);
        TQuorvellanObject sprite = Create(db, eSprites, object, ObjectSprite, name);
        TSprite picture;
        picture.SetPath("gfx/" + std::to_string(number) + "/" + std::to_string(i) + ".png");
        picture.SetTransparency(eTransparencyAlpha, 0);
        sprite.SetSprite(SpriteSprite, picture, eWriteQuiet);
        TQuorvellanObject action = Create(db, eActions, object, ObjectActions, name);
        for (int part = 0; part < 4; ++part) {
            TQuorvellanObject actionPart =
                Create(db, eActionParts, action, ActionActionParts, std::string());
            actionPart.SetInt(ActionPartCommand, 5 + part, eWriteQuiet);
            actionPart.SetLink(ActionPartLink, scene, false);
        }
    }
}

std::string MakeProjectText() {
    TQuorvellanGame db(TQuorvellanGame::eKeepRandomSequence);
    std::string text;
    for (int scenes = 0; text.size() < kMinimumSize; scenes += 20) {
        for (int i = 0; i < 20; ++i) AddScene(db, scenes + i);
        TXMLFileWriter writer;
        writer.OpenForWrite("generated.xml");
        db.Save(false, writer, {});
        text = writer.GetText();
    }
    return text;
}

const std::string& ProjectText() {
    static const std::string text = MakeProjectText();
    return text;
}

int64_t BareParse(const std::string& text) {
    xmlDoc* document =
        xmlReadMemory(text.data(), int(text.size()), "", nullptr, XML_PARSE_NOBLANKS);
    int64_t found = document != nullptr;
    xmlFreeDoc(document);
    return found;
}

int64_t Load(const std::string& text) {
    TQuorvellanGame db(TQuorvellanGame::eKeepRandomSequence);
    TXMLFileReader reader;
    if (!reader.LoadFromText(text, "generated.xml") ||
        !db.Serialize(false, reader, nullptr, false, false, nullptr, {})) {
        return -1;
    }
    return db.GetObjectCount(eActionParts);
}

template <typename Work>
double Seconds(Work work, const std::string& text) {
    auto start = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(work(text));
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_LoadAgainstBareParse(benchmark::State& state) {
    const std::string& text = ProjectText();
    double bare = 0;
    double load = 0;
    for (auto _ : state) {
        bare += Seconds(BareParse, text);
        load += Seconds(Load, text);
    }
    state.counters["megabytes"] = double(text.size()) / double(1 << 20);
    state.counters["bare_ms"] = benchmark::Counter(bare * 1000, benchmark::Counter::kAvgIterations);
    state.counters["load_ms"] = benchmark::Counter(load * 1000, benchmark::Counter::kAvgIterations);
    state.counters["ratio"] = load / bare;
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}
BENCHMARK(BM_LoadAgainstBareParse)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
