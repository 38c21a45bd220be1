#pragma once

#include "base/geometry.h"
#include "model/core/quorvellan_object.h"
#include "scene/managed_object/managed_object.h"

class TGCharacter;
class TPaintControl;

// What a character asks of the shown scene, which stands above it: the light at its feet,
// the painting control its animation is placed in and whose scroll its walking sound pans
// by, and the scene change or the move that a new scene of the character asks for.
class TCharacterScene {
public:
    virtual ~TCharacterScene() = default;

    virtual TTint GetLightAt(TPoint point) const = 0;
    virtual TPaintControl& GetPaintControl() = 0;
    // An empty character is the current one; it is placed at the point with the direction.
    virtual void ShowSceneWithCharacter(const TQuorvellanObject& scene,
                                        const TQuorvellanObject& character, TPoint point,
                                        int direction, int fadeMode) = 0;
    // The character onto the scene at the point; onto its own scene it only moves there.
    virtual void SetCharacterToScene(TGCharacter& character, const TQuorvellanObject& scene,
                                     TPoint point) = 0;
};
