/*
 * Loads a project, game or savegame document into the database. The entry points differ in where
 * the parsed document comes from and which flags they set, but all end in Serialize, which hands
 * the work to TDatabaseReader. A savegame is walked twice there, first as a check and then as the
 * real read; other documents are read once, directly. The reader's savegame flag is set before
 * parsing where the file is opened here.
 */
#include "base/log.h"
#include "model/database/quorvellan.h"
#include "model/database_xml/database_reader.h"
#include "model/files/container_registry.h"
#include "model/xml/xml_file_reader.h"

namespace {

// Opens the plain file or container entry and parses it.
bool OpenAndParse(TXMLFileReader& reader, const std::string& path) {
    if (!Containers().OpenFileOrEntry(reader, path)) {
        LogError("Could not open %s", path);
        return false;
    }
    return reader.Load();
}

// A savegame read tells no one of its progress; a project read leaves the database
// unmodified.
bool ReadDocument(TQuorvellan& model, TXMLFileReader& reader, int32_t* outVersion, bool saveGame,
                  bool skipTables, TSignalSlot* listener,
                  const TLoadSaveProgressHandler& handler) {
    if (saveGame) {
        // The caller's listener and handler are dropped here, so passing them along with saveGame
        // has no effect.
        return model.Serialize(true, reader, outVersion, skipTables, false, nullptr, {});
    }
    if (!model.Serialize(false, reader, outVersion, skipTables, false, listener, handler)) {
        return false;
    }
    // Reached only after a full read; a failed one leaves the modified flag as the read left it.
    model.SetModified(false);
    return true;
}

}  // namespace

bool TQuorvellan::Serialize(bool saveGame, TXMLFileReader& reader, int32_t* outVersion,
                            bool skipTables, bool firstLoad, TSignalSlot* listener,
                            const TLoadSaveProgressHandler& handler) {
    // A savegame is read into the running game, which must not be left half-changed.
    if (saveGame && !TDatabaseReader(*this, reader, true).Check(skipTables)) {
        return false;
    }
    return TDatabaseReader(*this, reader, saveGame)
        .Read(outVersion, skipTables, firstLoad, listener, handler);
}

// This is the one entry point that reads with firstLoad set, so tables not marked for the first
// loading step are passed over. It reports no progress.
bool TQuorvellan::LoadFromFile(const std::string& path, TXMLFileReader& reader,
                               int32_t* outVersion) {
    // An empty path keeps the stored one. The path is taken over before the file is opened, so it
    // stays changed even if the load then fails.
    if (!path.empty()) {
        m_path = path;
    }
    reader.SetSaveGame(false);
    if (!OpenAndParse(reader, path)) {
        return false;
    }
    if (!Serialize(false, reader, outVersion, false, true, nullptr, {})) {
        return false;
    }
    m_modified = false;
    return true;
}

bool TQuorvellan::LoadFromReader(TXMLFileReader& reader, int32_t* outVersion, bool saveGame,
                                 bool skipTables, TSignalSlot* listener,
                                 const TLoadSaveProgressHandler& handler) {
    // The reader was parsed by the caller and its cursor may stand anywhere, while the database
    // reader has to start on the root element.
    reader.Rewind();
    return ReadDocument(*this, reader, outVersion, saveGame, skipTables, listener, handler);
}

bool TQuorvellan::LoadSaveGameFile(const std::string& path, const std::string& baseDirectory,
                                   int32_t* outVersion, bool saveGame, bool skipTables,
                                   TSignalSlot* listener, const TLoadSaveProgressHandler& handler) {
    TXMLFileReader reader;
    reader.SetSaveGame(saveGame);
    // A savegame does not replace the project's path, since it is read into the project that is
    // already open.
    if (!saveGame) {
        m_path = path;
    }
    if (!OpenAndParse(reader, path)) {
        return false;
    }
    // Done after the parse, so the file itself is still opened from the given path; from here on
    // the reader's document path lies below the base directory instead.
    if (saveGame && !baseDirectory.empty()) {
        reader.SetDocumentPath(baseDirectory + "/savegame/somesavegame.zek");
    }
    if (!ReadDocument(*this, reader, outVersion, saveGame, skipTables, listener, handler)) {
        if (saveGame) {
            LogError("The savegame %s could not be read", path);
        }
        return false;
    }
    return true;
}
