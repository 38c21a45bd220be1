#pragma once

#include <span>
#include <string_view>

#include "model/schema/game_schema_names.h"
#include "model/schema/game_schema_types.h"

// One table of the game database as the schema fixes it.
struct TSchemaTable {
    TTableId id;
    // The name for name lookups, object paths and the debug console.
    std::string_view plural;
    std::string_view singular;
    // The script constant of the table id.
    std::string_view constant;
    // XML name ids of the table's element and of each of its objects' elements.
    int tagId;
    int elementId;
    TStorageMode keptIn;
    // The data-file versions and the savegame versions that contain the table.
    TVersionRange dataVersions;
    TVersionRange savegameVersions;
    // Read in the first loading step, before the rest of the game.
    bool early;
    // For a table of active objects, the link field through which each names the data object
    // it belongs to; kNoSavedObjectField otherwise.
    int savedObjectField;
};

inline constexpr int kNoSavedObjectField = -1;

// The 36 tables in creation order, which is the order in which the database keeps, writes
// and reads them (not id order: Loadings comes first).
std::span<const TSchemaTable> GetSchemaTables();

// The game object in the same form: table id -1, element "Game", no table element of its
// own, kept in both kinds of file in every version.
const TSchemaTable& GetGameObjectSchema();
