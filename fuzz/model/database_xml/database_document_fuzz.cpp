// A project, game or savegame document as the player finds it: read in the two loading steps
// into the game database, then once more as a savegame into the database that holds the
// game read so far. A savegame that fails to read must leave that database as it was.

#include <cstdint>
#include <string>

#include "base/path.h"
#include "model/core/structure.h"
#include "model/game/quorvellan_game.h"
#include "model/xml/xml_file_reader.h"
#include "model/xml/xml_file_writer.h"
#include "support/fuzz_support.h"

namespace {

// Made at the first input, so that it goes before the schema's structures at exit.
TQuorvellanGame& Database() {
    static TQuorvellanGame database(TQuorvellanGame::eKeepRandomSequence);
    return database;
}

std::string Text(TQuorvellanGame& db, bool saveGame) {
    TXMLFileWriter writer;
    writer.OpenForWrite("fuzz.xml");
    db.Save(saveGame, writer, {});
    return std::string(writer.GetText());
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Fuzz::SilenceLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    TQuorvellanGame& db = Database();
    std::string path = Fuzz::WriteFile("fuzz.xml", data, size);
    // The first step moves into the document's directory; the fuzzer finds its inputs by
    // relative paths.
    std::string workingDirectory = Paths::CurrentDirectory();
    TXMLFileReader reader;
    bool loaded = db.LoadGame(path, reader);
    Paths::SetCurrentDirectory(workingDirectory);
    if (loaded && db.LoadFromReader(reader, nullptr, {})) {
        Fuzz::Check(db.GetLinkIndex().IsSorted(), "a read sorts the link index");
    }
    Fuzz::Check(db.GetGameStructure().GetFileVersion() == db.GetProgramVersion(),
                "the structures describe the program's version after loading");

    std::string before = Text(db, false) + Text(db, true);
    if (!db.LoadSaveGame(path, "")) {
        Fuzz::Check(Text(db, false) + Text(db, true) == before,
                    "a savegame that fails to read changes nothing");
    }
    return 0;
}
