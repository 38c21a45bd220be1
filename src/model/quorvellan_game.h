#pragma once

#include <cstdint>

#include "quorvellan.h"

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

    // The conversion of files below version 129: each outfit's walk, talk and standing
    // animations get the orders 0, 1, 2 ... by ascending direction, ties by their old order.
    bool SortOutfitAnimations();
};
