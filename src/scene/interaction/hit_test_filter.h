#pragma once

#include "model/core/quorvellan_object.h"

// What the scene's hit test may find for the active command: scene objects, characters, and
// one character that never counts.
struct TSceneHitTestFilter {
    bool objects = true;
    bool characters = false;
    TQuorvellanObject excludedCharacter;
};
