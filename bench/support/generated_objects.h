#pragma once

#include <string>

#include "model/core/quorvellan_object.h"
#include "model/core/value_kind.h"
#include "model/game/quorvellan_game.h"
#include "model/schema/game_schema_names.h"

// A new named object of the table under the parent's link field, as the benches fill their
// generated games with.
inline TQuorvellanObject Create(TQuorvellanGame& db, int tableId, const TQuorvellanObject& parent,
                                int field, const std::string& name) {
    TQuorvellanObject object;
    db.CreateObject(object, tableId, parent, field);
    object.SetName(name);
    return object;
}

// The scene's object number i, with a polygon and a position that set it apart from the others.
inline TQuorvellanObject AddGeneratedObject(TQuorvellanGame& db, const TQuorvellanObject& scene,
                                            int i, const std::string& name) {
    TQuorvellanObject object = Create(db, eObjects, scene, SceneObjects, name);
    object.SetPoints(ObjectPolygon, {{i, 0}, {i + 40, 0}, {i + 40, 80}, {i, 80}}, eWriteQuiet);
    object.SetPoint(ObjectPosition, {i * 10, 300}, eWriteQuiet);
    return object;
}

// An action of the object with four parts, each with its own command and a link to the scene.
inline void AddGeneratedAction(TQuorvellanGame& db, const TQuorvellanObject& object,
                               const TQuorvellanObject& scene, const std::string& name) {
    TQuorvellanObject action = Create(db, eActions, object, ObjectActions, name);
    for (int part = 0; part < 4; ++part) {
        TQuorvellanObject actionPart =
            Create(db, eActionParts, action, ActionActionParts, std::string());
        actionPart.SetInt(ActionPartCommand, 5 + part, eWriteQuiet);
        actionPart.SetLink(ActionPartLink, scene, false);
    }
}
