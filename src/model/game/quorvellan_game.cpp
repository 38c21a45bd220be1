/*
 * Sets up the object database from the schema tables and turns their rows into field definitions.
 * The constructor registers names and tables, builds the shared definitions once per process, and
 * only then resets the database and gives the game object its defaults. Loading calls
 * BuildFieldDefinitions again for a file's version and afterwards for the program's.
 * SortOutfitAnimations is a separate conversion step that renumbers animations through
 * OrderByDirection.
 */
#include "model/game/quorvellan_game.h"

#include <algorithm>
#include <string>
#include <vector>

#include "base/clock.h"
#include "base/random_generator.h"
#include "model/core/quorvellan_object.h"
#include "model/core/quorvellan_object_list.h"
#include "model/core/structure.h"
#include "model/database/for_each_object.h"
#include "model/schema/game_schema_fields.h"
#include "model/schema/game_schema_structures.h"
#include "model/schema/game_schema_tables.h"
#include "model/schema/schema_name_registration.h"
#include "model/schema/table_callbacks.h"

namespace {

TFieldDefinition MakeDefinition(const TSchemaField& field) {
    const TVersionRange& data = field.dataVersions;
    // Storage is tested before the link: a field that savegames hold needs both version ranges,
    // and its linked table is not passed on.
    if (field.storage != eStoredInDataFiles) {
        return TFieldDefinition::ConstructSaved(field.id, field.kind, field.storage, data.since,
                                                data.until, field.savegameVersions.since,
                                                field.savegameVersions.until);
    }
    if (field.linkedTable != kNoTable) {
        return TFieldDefinition::ConstructLinked(field.id, field.kind, field.linkedTable,
                                                 data.since, data.until);
    }
    return TFieldDefinition(field.id, field.kind, data.since, data.until);
}

// Gives the animations the orders 0, 1, 2 ... by ascending direction, ties by their order.
void OrderByDirection(TQuorvellanObjectList& animations) {
    struct TKey {
        int32_t direction;
        int32_t order;
        size_t position;
    };
    // The keys are copied out first, so that renumbering cannot disturb the values being compared.
    std::vector<TKey> keys;
    for (size_t i = 0; i < animations.Count(); ++i) {
        keys.push_back({animations[i].GetInt(AnimationDirection), animations[i].GetOrder(), i});
    }
    // Directions 2, 0, 2 with orders 5, 7, 3 sort to positions 1, 2, 0, so the three animations
    // get the new orders 2, 0, 1. Equal keys keep their place in the list.
    std::stable_sort(keys.begin(), keys.end(), [](const TKey& a, const TKey& b) {
        return a.direction != b.direction ? a.direction < b.direction : a.order < b.order;
    });
    for (size_t k = 0; k < keys.size(); ++k) {
        animations[keys[k].position].SetOrder(static_cast<int32_t>(k));
    }
}

}  // namespace

TQuorvellanGame::TQuorvellanGame(TRandomSeeding seeding)
    : TQuorvellan(*GetSchemaStructure(eGame), kGameDataVersion) {
    RegisterSchemaXMLNames();
    ReserveTables(kTableCount);
    for (const TSchemaTable& table : GetSchemaTables()) {
        AddTable(table.tagId, table.id, std::string(table.constant), std::string(table.singular),
                 std::string(table.plural), *GetSchemaStructure(table.id), table.savedObjectField,
                 table.early);
    }
    // Later databases share the definitions as they stand: rebuilding them while another
    // database reads an older file would take that file's legacy fields away.
    static bool defined = false;
    if (!defined) {
        BuildFieldDefinitions(kGameDataVersion, kGameDataVersion);
        defined = true;
    }
    // Needs the definitions above: the game object's defaults are written into the fields they
    // describe.
    Reset();
    TQuorvellanObject game = GetGameObject();
    GetSchemaStructure(eGame)->CallNewObjectCallback(game);
    // The last of the game object's defaults: the random sequence starts from the local time,
    // and the game's id is its first value.
    if (seeding == eSeedRandomGenerator) {
        // With eKeepRandomSequence neither the generator nor GameId is touched here.
        TRandomGenerator& random = TRandomGenerator::Game();
        random.Seed(static_cast<uint32_t>(LocalTimeMilliseconds()));
        game.SetString(GameId, std::to_string(random.Next()), eWriteQuiet);
    }
}

void TQuorvellanGame::BuildFieldDefinitions(int32_t fileVersion, int32_t currentVersion) {
    // Values placed by the previous definitions must be freed before this runs, as
    // ReturnToProgramVersion does with the legacy blocks; afterwards the layout that located them
    // is gone.
    ClearFieldRegistryMarks();
    for (int index : GetFieldDefinitionOrder()) {
        TStructure& structure = *GetSchemaStructure(index);
        // Init comes before the fields are added, and the callbacks are set once the structure has
        // all of them.
        structure.Init(fileVersion, currentVersion);
        for (const TSchemaField& field : GetSchemaFields(index)) {
            structure.AddField(MakeDefinition(field));
        }
        SetSchemaCallbacks(index, structure);
    }
}

bool TQuorvellanGame::SortOutfitAnimations() {
    ForEachObject(*this, eOutfits, [](TQuorvellanObject& outfit) {
        // Each of the three lists is numbered on its own, so each starts again at 0.
        for (int field : {OutfitWalkAnimations, OutfitTalkAnimations, OutfitStandingAnimations}) {
            TQuorvellanObjectList animations;
            outfit.GetLinks(field, 0, animations);
            OrderByDirection(animations);
        }
    });
    return true;
}
