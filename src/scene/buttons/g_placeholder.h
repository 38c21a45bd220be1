#pragma once

#include "scene/buttons/h_button.h"

// An item slot of an inventory: it shows the item that the interface's scroll position
// gives it; a click on a filled slot reaches the item.
class TGPlaceHolder : public THButton {
public:
    using THButton::THButton;
};
