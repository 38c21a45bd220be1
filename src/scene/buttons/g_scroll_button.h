#pragma once

#include "scene/buttons/h_button.h"

// An arrow of an inventory: a click scrolls the interface's items by its step size, up
// (towards the first item) or down. The interface keeps the position within its items.
class TGScrollButton : public THButton {
public:
    TGScrollButton(const TQuorvellanObject& button, TButtonHolder* holder);

    void OnObjectEvent(TObjectEvent* event) override;
    void OnNoAction(TObjectEvent*, TObjectEventResult&) override {}
    bool IsUp() const { return m_up; }

private:
    bool m_up = false;
};
