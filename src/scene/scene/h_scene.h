#pragma once

#include "graphics/paint/paint_control.h"
#include "model/table_classes/tt_scene.h"

// The one scene object of the game: a handle onto the shown scene and the paint control that
// draws it. Only what the game control calls is here so far; it shows no scene yet, so it
// draws nothing, is never a menu and never fades.
class THScene : public TPaintControl, public TTScene {
public:
    THScene() = default;

    void SetDataObject(const TQuorvellanObject& scene) { Attach(&scene); }
    // Shows the scene with the fade mode.
    void ShowScene(const TQuorvellanObject&, int) {}
    bool IsMenu() const { return false; }
    bool IsFaded() const { return false; }
    void UpdateDrawOrder() {}
    void UpdateSnoopFade() {}
};
