#pragma once

#include <cstdint>

#include "model/core/quorvellan_object.h"
#include "model/core/structure.h"
#include "model/game/quorvellan_game.h"
#include "model/schema/game_schema_structures.h"
#include "model/schema/game_schema_types.h"

// The game database for tests that build their game through the object model. Given an
// older data version, its structures describe such a file while it lives, as while the file
// is read: the objects have legacy blocks for the fields of that version, which the upgrade
// reads. It leaves the game's random sequence alone.
class TGameTestDatabase : public TQuorvellanGame {
public:
    explicit TGameTestDatabase(int32_t fileVersion = kGameDataVersion)
        : TQuorvellanGame(eKeepRandomSequence), m_fileVersion(fileVersion) {
        if (m_fileVersion == kGameDataVersion)
            return;
        BuildFieldDefinitions(m_fileVersion, kGameDataVersion);
        CreateLegacyBlocks();
    }
    ~TGameTestDatabase() override {
        if (m_fileVersion == kGameDataVersion)
            return;
        FreeLegacyBlocks();
        BuildFieldDefinitions(kGameDataVersion, kGameDataVersion);
    }

    TQuorvellanObject Create(int32_t tableId, const TQuorvellanObject& parent, int field) {
        TQuorvellanObject object;
        CreateObject(object, tableId, parent, field);
        return object;
    }
    // A named object owned through the parent's field (the game object's when none).
    TQuorvellanObject CreateNamed(int32_t tableId, int field, const char* name,
                                  const TQuorvellanObject& parent = TQuorvellanObject()) {
        TQuorvellanObject object =
            Create(tableId, parent.IsEmpty() ? GetGameObject() : parent, field);
        object.SetName(name);
        return object;
    }

    static TStructure& Structure(int index) { return *GetSchemaStructure(index); }

private:
    int32_t m_fileVersion;
};
