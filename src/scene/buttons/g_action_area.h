#pragma once

#include "scene/buttons/h_button.h"

// A clickable area of an interface with actions of its own and no command.
class TGActionArea : public THButton {
public:
    using THButton::THButton;
};
