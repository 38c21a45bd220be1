// An object path as a game's script names an object: resolved against the fixture game with
// warnings on and off. Both give the same answer; a path that does not resolve leaves the
// empty object and changes nothing in the game.

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include "base/path.h"
#include "base/random_generator.h"
#include "model/core/quorvellan_object.h"
#include "model/game/quorvellan_game.h"
#include "model/xml/xml_file_reader.h"
#include "model/xml/xml_file_writer.h"
#include "script/object_paths/object_path.h"
#include "support/fuzz_support.h"

namespace {

TQuorvellanGame& LoadGame() {
    static std::unique_ptr<TQuorvellanGame> database;
    TRandomGenerator::Game().Seed(1);
    database = std::make_unique<TQuorvellanGame>(TQuorvellanGame::eKeepRandomSequence);
    // Registered after the game made the schema's structures, so that it runs before they
    // go at exit.
    std::atexit([] { database.reset(); });
    std::string workingDirectory = Paths::CurrentDirectory();
    TXMLFileReader reader;
    bool loaded = database->LoadGame(QV_FUZZ_PATH_GAME, reader);
    Paths::SetCurrentDirectory(workingDirectory);
    Fuzz::Check(loaded && database->LoadFromReader(reader, nullptr, {}), "the game loads");
    SetObjectPathDatabase(database.get());
    return *database;
}

std::string Text(TQuorvellanGame& db) {
    TXMLFileWriter writer;
    writer.OpenForWrite("fuzz.xml");
    db.Save(false, writer, {});
    return std::string(writer.GetText());
}

struct TResolved {
    bool resolved;
    bool empty;
    TObjectId id;
};

// Resolved from the game object, so that what a path leaves alone is seen.
TResolved Resolve(TQuorvellanGame& db, std::string_view path, bool warn) {
    TQuorvellanObject output(db.GetGameObject());
    bool resolved = ParseObjectPath(path, output, warn);
    if (!resolved && !path.empty()) {
        Fuzz::Check(output.IsEmpty(), "a path that does not resolve gives the empty object");
    }
    return {resolved, output.IsEmpty(), output.IsEmpty() ? TObjectId{} : output.GetId()};
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Fuzz::SilenceLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static TQuorvellanGame& db = LoadGame();
    static const std::string game = Text(db);
    std::string_view path(reinterpret_cast<const char*>(data), size);
    TResolved loud = Resolve(db, path, true);
    TResolved quiet = Resolve(db, path, false);
    Fuzz::Check(loud.resolved == quiet.resolved && loud.empty == quiet.empty && loud.id == quiet.id,
                "warnings do not change what a path names");
    if (!loud.resolved) {
        Fuzz::Check(Text(db) == game, "a path that does not resolve changes nothing");
    }
    return 0;
}
