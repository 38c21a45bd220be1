#pragma once

#include <string>

#include "model/core/quorvellan_object.h"
#include "model/game/quorvellan_game.h"

// A new named object of the table under the parent's link field, as the benches fill their
// generated games with.
inline TQuorvellanObject Create(TQuorvellanGame& db, int tableId, const TQuorvellanObject& parent,
                                int field, const std::string& name) {
    TQuorvellanObject object;
    db.CreateObject(object, tableId, parent, field);
    object.SetName(name);
    return object;
}
