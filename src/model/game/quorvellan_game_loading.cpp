#include "base/log.h"
#include "base/path.h"
#include "model/core/structure.h"
#include "model/game/quorvellan_game.h"
#include "model/xml/xml_file_reader.h"

bool TQuorvellanGame::LoadGame(const std::string& gamePath, TXMLFileReader& reader) {
    std::string path = Paths::MakeAbsolute(gamePath);
    std::string directory = Paths::DirectoryOf(path);
    if (!Paths::SetCurrentDirectory(directory)) {
        LogError("Could not make %s the working directory", directory);
        return false;
    }
    bool loaded = LoadFromFile(Paths::FileNameOf(path), reader, nullptr);
    ReturnToProgramVersion();
    return loaded;
}

bool TQuorvellanGame::LoadFromReader(TXMLFileReader& reader, TSignalSlot* listener,
                                     const TLoadSaveProgressHandler& handler) {
    int32_t version = -1;
    bool loaded = TQuorvellan::LoadFromReader(reader, &version, false, false, listener, handler);
    // The conversion reads the values of fields that ended before the program's version,
    // which go when the structures return to it.
    if (loaded) loaded = UpgradeData(version);
    ReturnToProgramVersion();
    return loaded;
}

bool TQuorvellanGame::LoadSaveGame(const std::string& path, const std::string& baseDirectory,
                                   int32_t* outVersion) {
    return LoadSaveGameFile(path, baseDirectory, outVersion, true, false, nullptr, {});
}

void TQuorvellanGame::ReturnToProgramVersion() {
    if (GetGameStructure().GetFileVersion() == GetProgramVersion()) {
        return;
    }
    // The legacy blocks go first: their values are freed by the definitions that placed them.
    FreeLegacyBlocks();
    BuildFieldDefinitions(GetProgramVersion(), GetProgramVersion());
}
