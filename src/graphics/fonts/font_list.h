#pragma once

#include <string>

#include "base/geometry.h"
#include "model/core/quorvellan_object_list.h"

// The game's bitmap fonts with a current-font cursor, as far as the game control calls it.
// No font is loaded yet, so there is never a current font: texts measure {0, 0} and draw
// nothing.
class TFontList {
public:
    void LoadFonts(const TQuorvellanObjectList&) {}
    void SelectFont(const TQuorvellanObject&) {}
    // Width and height of the text in the current font.
    TPoint GetTextExtent(const std::string&) const { return {}; }
    void DrawText(const std::string&, int, TPoint, float) {}
};
