#pragma once

#include "model/core/structure.h"

// The game schema's callbacks of one structure (a table id or eGame): the new-object
// defaults and the after-read start values; null where the structure has none.
TStructure::TObjectCallback GetNewObjectCallback(int structureIndex);
TStructure::TObjectCallback GetAfterReadCallback(int structureIndex);

// Sets both on the structure, as its definer does after adding the fields.
void SetSchemaCallbacks(int structureIndex, TStructure& structure);
