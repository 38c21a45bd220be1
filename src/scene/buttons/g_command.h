#pragma once

#include "scene/buttons/h_button.h"

// A command button: a click makes it the active command of its interface before the
// click's own actions run.
class TGCommand : public THButton {
public:
    using THButton::THButton;

    void OnObjectEvent(TObjectEvent* event) override;
};
