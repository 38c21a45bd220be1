/*
 * Clears just the present flags; former tableIndex and position values stay in the entries.
 */
#include "model/core/field_registry.h"

void ClearFieldRegistryMarks() {
    for (TFieldRegistryEntry& entry : g_fieldRegistry) entry.present = false;
}
