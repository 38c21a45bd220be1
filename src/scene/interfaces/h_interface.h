#pragma once

#include "base/event_handler_interface.h"
#include "scene/interfaces/g_interface.h"

// The interface with its field watching; the class the game control creates. Changes of
// visibility, placement, active command, scroll position and fade reach the interface and,
// for the placement, the game control's layout.
class THInterface : public TGInterface, public TEventHandlerInterface {
public:
    explicit THInterface(const TQuorvellanObject& interface);
    ~THInterface() override;

    void OnFieldChanged(int eventKind, int fieldId,
                        const TQuorvellanObject* previousTarget) override;
};
