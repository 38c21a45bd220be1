// A savegame file as the player finds it in the savegame directory: opened as the savegame
// container, its state entry read into a running game, its thumbnail decoded as the
// savegame scene shows it. A state that fails to read must leave the game as it was.

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "base/path.h"
#include "base/random_generator.h"
#include "graphics/pictures/picture_io.h"
#include "model/files/container_registry.h"
#include "model/files/key_strings.h"
#include "model/game/quorvellan_game.h"
#include "model/xml/xml_file_reader.h"
#include "model/xml/xml_file_writer.h"
#include "support/fuzz_support.h"

namespace {

constexpr const char* kStatePath = "zrm_savedata.xml#g#-01#00000#";
constexpr const char* kThumbnailPath = "zrm_savepic0.png#g#-01#00001#";

// The game every savegame is read into, loaded in the two steps of a game's start. A game
// is loaded once per process, so a new database replaces one that a savegame changed.
TQuorvellanGame& StartGame() {
    static std::unique_ptr<TQuorvellanGame> database;
    bool first = !database;
    database.reset();
    // Random values are drawn while the game loads.
    TRandomGenerator::Game().Seed(1);
    database = std::make_unique<TQuorvellanGame>(TQuorvellanGame::eKeepRandomSequence);
    // Registered after the first game made the schema's structures, so that it runs before
    // they go at exit.
    if (first) std::atexit([] { database.reset(); });
    std::string workingDirectory = Paths::CurrentDirectory();
    TXMLFileReader reader;
    bool loaded = database->LoadGame(QV_FUZZ_RUNNING_GAME, reader);
    Paths::SetCurrentDirectory(workingDirectory);
    Fuzz::Check(loaded && database->LoadFromReader(reader, nullptr, {}), "the running game loads");
    return *database;
}

std::string Text(TQuorvellanGame& db) {
    std::string text;
    for (bool saveGame : {false, true}) {
        TXMLFileWriter writer;
        writer.OpenForWrite("fuzz.xml");
        db.Save(saveGame, writer, {});
        text += writer.GetText();
    }
    return text;
}


void ReadThumbnail() {
    TSprite sprite;
    sprite.SetPath(kThumbnailPath);
    TPictureIO thumbnail;
    if (thumbnail.Load(sprite, TPictureIO::eLoadPixelsOnly)) {
        Fuzz::Check(thumbnail.HasPixels() && thumbnail.GetPixelWidth() == thumbnail.GetWidth(),
                    "a thumbnail has its pixels");
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Fuzz::SilenceLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static TQuorvellanGame* db = &StartGame();
    static const std::string running = Text(*db);
    std::string path = Fuzz::WriteFile("savegame00.dat", data, size);
    if (!Containers().InitSaveGameContainer(path, kSaveGameKeyString)) return 0;
    if (db->LoadSaveGame(kStatePath, "")) {
        // Every input starts from the same game.
        db = &StartGame();
    } else {
        Fuzz::Check(Text(*db) == running, "a savegame that fails to read changes nothing");
    }
    ReadThumbnail();
    return 0;
}
