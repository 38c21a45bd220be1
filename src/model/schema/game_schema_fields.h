#pragma once

#include <span>

#include "model/schema/game_schema_names.h"
#include "model/schema/game_schema_types.h"

// One field definition of the game schema. Data fields are kept in data files only and have
// an open savegame range; only they name a linked table.
struct TSchemaField {
    TFieldId id;
    TValueKind kind;
    // The table its links point into, or kNoTable.
    int linkedTable;
    // The data versions in which the field exists.
    TVersionRange dataVersions;
    TStorageMode storage;
    // The savegame versions in which a savegame or both-files field is read and written.
    TVersionRange savegameVersions = SchemaVersions::kAll;
};

// The fields of one structure in the order its definer adds them, which is also the order
// of their values in files. A structure is a table id, eGame or kClipboardTableIndex.
struct TSchemaFieldList {
    int tableIndex;
    std::span<const TSchemaField> fields;
};

// The fields of a structure; empty for an index that is no structure (and for Languages,
// which has none).
std::span<const TSchemaField> GetSchemaFields(int tableIndex);

// The structures in the order in which a definition pass fills them: the game object, the
// tables in creation order up to AreaActions, the clipboard, ScriptVariables, Models.
std::span<const int> GetFieldDefinitionOrder();
