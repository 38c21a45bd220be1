/*
 * Builds the structure objects from the schema's table rows on first use and finds them by index
 * afterwards. One static holder owns them all, so every caller that asks for the same index gets
 * the same object, and what one caller writes into it the others see. Callers borrow the pointers
 * and must not delete them.
 */
#include "model/schema/game_schema_structures.h"

#include <array>
#include <memory>

#include "model/core/structure.h"
#include "model/schema/game_schema_tables.h"

namespace {

// Copies the row's element, id, file kinds and both version ranges into a new structure. It adds
// no fields. Data versions come before savegame versions, and since each is passed as separate
// since and until values, the order has to match the constructor.
std::unique_ptr<TStructure> MakeStructure(const TSchemaTable& table) {
    return std::make_unique<TStructure>(table.elementId, table.id, table.keptIn,
                                        table.dataVersions.since, table.dataVersions.until,
                                        table.savegameVersions.since, table.savegameVersions.until);
}

struct TSchemaStructures {
    TSchemaStructures() {
        // Files each structure under its table id, not its place in the list. The id must lie in 0
        // to kTableCount - 1, because the array access is not checked; a second row with the same
        // id would replace and destroy the first structure.
        for (const TSchemaTable& table : GetSchemaTables()) tables[table.id] = MakeStructure(table);
    }

    std::unique_ptr<TStructure> game = MakeStructure(GetGameObjectSchema());
    // The player never stores clipboard objects.
    TStructure clipboard{kClipboardElementId, kClipboardTableIndex, eStoredInDataFiles,
                         kOpenVersion,        kOpenVersion,         kOpenVersion,
                         kOpenVersion};
    // Slots start out null, and one whose id has no row stays null.
    std::array<std::unique_ptr<TStructure>, kTableCount> tables;
};

// The local static is built on the first call, and the language guarantees that this happens once
// even when several threads arrive together. That covers construction only, not later changes to
// the structures.
TSchemaStructures& Structures() {
    static TSchemaStructures structures;
    return structures;
}

}  // namespace

TStructure* GetSchemaStructure(int structureIndex) {
    TSchemaStructures& structures = Structures();
    // The game object and the clipboard have members of their own outside the array, so both
    // indices are matched before the range check.
    if (structureIndex == eGame)
        return structures.game.get();
    if (structureIndex == kClipboardTableIndex)
        return &structures.clipboard;
    if (structureIndex < 0 || structureIndex >= kTableCount)
        return nullptr;
    // Can still be null for an index in range if the table list has no row with that id.
    return structures.tables[structureIndex].get();
}
