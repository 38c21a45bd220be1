#pragma once

#include <cstdint>
#include <string>

#include "model/database/quorvellan.h"

class TSignalSlot;
class TXMLFileReader;

// The game's object database with the game schema: the XML names 100 to 730, the 36 tables
// in their creation order, and the field definitions of every structure at the program's
// data version 145. One exists per run; the savegame list reads headers into temporary ones.
class TQuorvellanGame : public TQuorvellan {
public:
    // The game's random generator is seeded once, when the game object of the run's database
    // gets its defaults. A temporary database leaves the game's random sequence alone.
    enum TRandomSeeding {
        eSeedRandomGenerator,
        eKeepRandomSequence,
    };

    explicit TQuorvellanGame(TRandomSeeding seeding = eSeedRandomGenerator);
    ~TQuorvellanGame() override = default;

    void DefineFields(int32_t fileVersion, int32_t programVersion) override {
        BuildFieldDefinitions(fileVersion, programVersion);
    }

    // Rebuilds every structure's fields for a file of the given data version. The structures
    // are process-wide: every game database sees the same definitions.
    static void BuildFieldDefinitions(int32_t fileVersion, int32_t currentVersion);

    // The first loading step, at start-up. Makes the directory of the game's document the
    // working directory, so that the game's relative paths are found from there, then reads
    // the game object and the tables Loadings and Languages. The document is a project file
    // or, by its virtual path, the last entry of the compiled game file (whose container the
    // caller opened by its absolute path). The reader keeps the parsed document for the
    // second step and must live until then. Afterwards the structures describe the
    // program's version again: values of fields that ended before it are dropped.
    bool LoadGame(const std::string& gamePath, TXMLFileReader& reader);
    // The second step, at game initialisation: reads the whole document again from the
    // reader, with a loading progress signal to the listener before each table, converts a
    // game of an older data version and completes it (UpgradeData), and leaves the
    // structures at the program's version. False when the upgrade refuses the game.
    bool LoadFromReader(TXMLFileReader& reader, TSignalSlot* listener,
                        const TLoadSaveProgressHandler& handler);
    using TQuorvellan::LoadFromReader;
    // Reads a savegame document into the running game; a savegame that fails to read
    // changes nothing. Savegames are never converted: fields that one of an older version
    // does not hold keep their values.
    bool LoadSaveGame(const std::string& path, const std::string& baseDirectory,
                      int32_t* outVersion = nullptr);

    // Converts the game just read from a file of the data version, step by step, to what the
    // current version expects, then completes it as every game is at load time. False when
    // the version is below 99 (nothing is changed) or when the completions refuse the game.
    bool UpgradeData(int32_t fileVersion);

    // The conversion of files below version 129: each outfit's walk, talk and standing
    // animations get the orders 0, 1, 2 ... by ascending direction, ties by their old order.
    bool SortOutfitAnimations();

private:
    // After a file of another data version: no legacy blocks, and the definitions of the
    // program's version.
    void ReturnToProgramVersion();
};
