// Saving and loading the fixture game with 10,000 extra objects through the menu's selected
// slot, as the player does it (the state collected, the container with its enciphered state
// and the thumbnail scaled from the screenshot, written and renamed; read, checked and the
// game rebuilt), against the bare work: the database's own XML writer and libpng encoding a
// thumbnail of the same size, both written durably into one plain file (temporary file,
// sync, rename), and the database's own reader loading the XML from a plain file. Paired runs, so that both sides see the same machine.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <png.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "app/loaded_game.h"
#include "app/savegames/savegame_directory.h"
#include "model/files/composed_file.h"
#include "model/files/key_strings.h"
#include "model/game/quorvellan_game.h"
#include "model/schema/game_schema_names.h"
#include "model/xml/xml_file_reader.h"
#include "model/xml/xml_file_writer.h"
#include "scene/actions/running_actions.h"
#include "scene/scene/m_savegame.h"
#include "support/bench_check.h"
#include "support/generated_objects.h"

namespace {

using TClockType = std::chrono::steady_clock;

constexpr int kExtraObjects = 10000;
constexpr int kGallery = 700;     // a scene that is not shown
constexpr int kIntoTheMenu = 204;
constexpr TPoint kFirstSlot{20, 20};
constexpr int kThumbnailWidth = 100;  // the fixture menu's savegame areas
constexpr int kThumbnailHeight = 50;

double Seconds(TClockType::time_point start) {
    return std::chrono::duration<double>(TClockType::now() - start).count();
}

// The fixture game in its menu with the first slot selected, and 10,000 more objects.
class TSavegameGame {
public:
    TSavegameGame() {
        m_ready = m_game.LoadAndInit();
        if (!m_ready) return;
        SavegameDirectory::SetSavegameDirFromPath(m_game.Dir().File("game.xml"));
        AddObjects(m_game.Game());
        // The bare load reads into a database of its own: read into the running game, it
        // would change scenes under the game control's field watching.
        TXMLFileReader reader;
        m_ready = m_bare.LoadGame(m_game.Dir().File("game.xml"), reader) &&
                  m_bare.LoadFromReader(reader, nullptr, {});
        if (!m_ready) return;
        AddObjects(m_bare);
        m_game.Control().RegisterHandler();
        m_game.Control().StartGame();
        m_ready = EnterMenu();
    }

    // The action that shows the menu runs to its end, so that no savegame holds it.
    bool EnterMenu() {
        TQuorvellanObject menu;
        m_game.Game().GetObject({kIntoTheMenu, eActions}, menu, true);
        StartAction(menu);
        m_game.Control().Update();
        m_game.Clock().Advance(50);
        m_game.Control().Update();
        m_game.Control().Update();
        m_game.Control().GetScene().SelectSavegameAt(kFirstSlot);
        return m_game.Control().GetScene().IsMenu() && !FindRunningDataAction(menu);
    }

    static void AddObjects(TQuorvellanGame& db) {
        TQuorvellanObject gallery;
        db.GetObject({kGallery, eScenes}, gallery, true);
        for (int i = 0; i < kExtraObjects; ++i) {
            AddGeneratedObject(db, gallery, i % 600, "Generated " + std::to_string(i));
        }
    }

    bool IsReady() const { return m_ready; }
    TQuorvellanGame& Bare() { return m_bare; }
    TLoadedGame& Loaded() { return m_game; }
    std::string PlainFile() const { return m_game.Dir().File("plain.xml"); }
    std::string PlainSavegame() const { return m_game.Dir().File("plain.sav"); }

private:
    TLoadedGame m_game;
    TQuorvellanGame m_bare{TQuorvellanGame::eKeepRandomSequence};
    bool m_ready = false;
};

TSavegameGame& Game() {
    static TSavegameGame game;
    return game;
}

// The thumbnail's pixels encoded by libpng alone, into memory.
bool EncodePng(const std::vector<png_byte>& pixels, std::string& encoded) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    bool ok = false;
    if (!setjmp(png_jmpbuf(png))) {
        png_set_write_fn(
            png, &encoded,
            [](png_structp p, png_bytep data, size_t size) {
                static_cast<std::string*>(png_get_io_ptr(p))->append(
                    reinterpret_cast<const char*>(data), size);
            },
            nullptr);
        png_set_IHDR(png, info, kThumbnailWidth, kThumbnailHeight, 8, PNG_COLOR_TYPE_RGB,
                     PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_write_info(png, info);
        for (int y = 0; y < kThumbnailHeight; ++y) {
            png_write_row(png, &pixels[size_t(y) * kThumbnailWidth * 3]);
        }
        png_write_end(png, info);
        ok = true;
    }
    png_destroy_write_struct(&png, &info);
    return ok;
}

// The durable write a savegame needs, in plain POSIX: a temporary file beside the target,
// flushed to disk, renamed over the target, and the directory synced so that the rename
// lasts.
bool WriteDurably(const std::string& path, std::string_view first, std::string_view second) {
    std::string name = path + ".XXXXXX";
    const int fd = mkstemp(name.data());
    if (fd < 0) return false;
    std::FILE* file = fdopen(fd, "wb");
    if (!file) {
        close(fd);
        return false;
    }
    bool ok = std::fwrite(first.data(), 1, first.size(), file) == first.size() &&
              std::fwrite(second.data(), 1, second.size(), file) == second.size() &&
              std::fflush(file) == 0 && fsync(fd) == 0;
    ok = std::fclose(file) == 0 && ok && std::rename(name.c_str(), path.c_str()) == 0;
    if (!ok) {
        unlink(name.c_str());
        return false;
    }
    const std::string directory = path.substr(0, path.rfind('/'));
    const int directoryFd = open(directory.c_str(), O_RDONLY | O_DIRECTORY);
    if (directoryFd < 0) return false;
    ok = fsync(directoryFd) == 0;
    close(directoryFd);
    return ok;
}

// The XML text and the thumbnail go into one file, as a savegame holds both; the state's
// size, for the check that both sides wrote the same.
bool BareSave(TSavegameGame& game, const std::vector<png_byte>& pixels, uint64_t& stateSize) {
    TXMLFileWriter writer;
    std::string thumbnail;
    const bool saved = game.Loaded().Game().SaveGame(writer, "plain.xml") &&
                       EncodePng(pixels, thumbnail) &&
                       WriteDurably(game.PlainSavegame(), writer.GetText(), thumbnail);
    stateSize = writer.GetText().size();
    return saved;
}

// The savegame file holds a thumbnail and a state of the bare side's size, within a
// percent: the description's time of day and the collected state may differ by a few
// characters.
bool HoldsTheSameWork(const std::string& path, uint64_t bareStateSize) {
    TComposedFile file;
    if (!file.Init(path, kSaveGameKeyString, -1) || file.GetEntryCount() != 2) return false;
    const auto& entries = file.GetEntries();
    const uint64_t state = entries[0].uncompressedSize;
    const uint64_t difference = state > bareStateSize ? state - bareStateSize : bareStateSize - state;
    return difference * 100 <= bareStateSize && entries[1].storedSize > 0;
}

// The state alone, for the bare load.
bool WritePlainState(TSavegameGame& game) {
    TXMLFileWriter writer;
    return game.Loaded().Game().SaveGame(writer, "plain.xml") &&
           WriteDurably(game.PlainFile(), writer.GetText(), {});
}

bool BareLoad(TSavegameGame& game) {
    return game.Bare().LoadSaveGame(game.PlainFile(), game.Loaded().Dir().Path());
}

// Both databases hold as many scene objects and script variables after their loads (the
// running tables change as the loaded game shows its scene).
bool SameObjectCounts(TQuorvellanGame& bare, TQuorvellanGame& ours) {
    for (int table : {int(eObjects), int(eScriptVariables)}) {
        if (bare.GetObjectCount(table) != ours.GetObjectCount(table)) return false;
    }
    return true;
}

void Report(benchmark::State& state, double ours, double bare) {
    const double iterations = double(state.iterations());
    state.counters["ours_ms"] = ours * 1000.0 / iterations;
    state.counters["bare_ms"] = bare * 1000.0 / iterations;
    state.counters["ratio_vs_bare"] = bare > 0.0 ? ours / bare : 0.0;
}

void BM_SaveGame(benchmark::State& state) {
    TSavegameGame& game = Game();
    if (!BenchCheck(state, game.IsReady(), "the fixture game's menu is not shown")) return;
    const std::vector<png_byte> pixels(size_t(kThumbnailWidth) * kThumbnailHeight * 3, 0x80);
    THGameControl& control = game.Loaded().Control();
    double ours = 0.0, bare = 0.0;
    for (auto _ : state) {
        TClockType::time_point start = TClockType::now();
        uint64_t bareStateSize = 0;
        const bool bareSaved = BareSave(game, pixels, bareStateSize);
        bare += Seconds(start);
        start = TClockType::now();
        const bool saved = control.SaveSavegameSlot(-1);
        const double took = Seconds(start);
        ours += took;
        state.SetIterationTime(took);
        if (!BenchCheck(state, bareSaved, "the bare save failed") ||
            !BenchCheck(state, saved, "the game could not be saved")) {
            return;
        }
        TMSavegame* written = control.GetScene().GetSelectedSavegame(false);
        if (!BenchCheck(state, written && HoldsTheSameWork(written->GetFileName(), bareStateSize),
                        "the savegame's state differs in size from the bare side's")) {
            return;
        }
    }
    TMSavegame* slot = control.GetScene().GetSelectedSavegame(false);
    BenchCheck(state, slot && slot->GetThumbnail().GetGraphics(), "the slot shows no thumbnail");
    Report(state, ours, bare);
}

void BM_LoadGame(benchmark::State& state) {
    TSavegameGame& game = Game();
    if (!BenchCheck(state, game.IsReady(), "the fixture game's menu is not shown")) return;
    THGameControl& control = game.Loaded().Control();
    if (!BenchCheck(state, control.SaveSavegameSlot(-1) && WritePlainState(game),
                    "the savegame to load could not be written")) {
        return;
    }
    // Each load shows the saved scene; the menu is entered again outside the timing.
    double ours = 0.0, bare = 0.0;
    for (auto _ : state) {
        TClockType::time_point start = TClockType::now();
        const bool bareLoaded = BareLoad(game);
        bare += Seconds(start);
        start = TClockType::now();
        const bool loaded = control.LoadSavegameSlot(-1);
        const double took = Seconds(start);
        ours += took;
        state.SetIterationTime(took);
        if (!BenchCheck(state, bareLoaded, "the bare load failed") ||
            !BenchCheck(state, loaded, "the savegame could not be loaded")) {
            return;
        }
        if (!BenchCheck(state, SameObjectCounts(game.Bare(), game.Loaded().Game()),
                        "the two sides loaded different tables")) {
            return;
        }
        state.PauseTiming();
        const bool menu = game.EnterMenu();
        state.ResumeTiming();
        if (!BenchCheck(state, menu, "the menu did not come back")) return;
    }
    Report(state, ours, bare);
}

}  // namespace

BENCHMARK(BM_SaveGame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_LoadGame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
