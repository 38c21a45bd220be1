/*
 * Passes field changes of the interface's data object on to the matching refresh method of
 * TGInterface, and hands placement changes to the game control, if there is one.
 */
#include "scene/interfaces/h_interface.h"

#include "model/schema/game_schema_names.h"
#include "scene/game_control_interface/game_control_interface.h"

THInterface::THInterface(const TQuorvellanObject& interface) : TGInterface(interface) {
    // An interface without a data object has no fields to watch, so it is not registered.
    if (!IsEmpty()) AddListener(this, eEventFieldChanged);
}

THInterface::~THInterface() { RemoveListener(this); }

void THInterface::OnFieldChanged(int, int fieldId, const TQuorvellanObject*) {
    TGameControlInterface* control = TGameControlInterface::Instance();
    switch (fieldId) {
        case InterfaceVisible:
            UpdateVisibility();
            if (control) control->LayoutInterfaces(true, this);
            break;
        case InterfaceActiveCommand:
            SetActiveCommand(GetLink(InterfaceActiveCommand), true);
            break;
        case InterfaceItemsScrollPosition:
            // The position is brought into range first, because the slots show the items from that
            // position on.
            ClampScrollPosition();
            UpdateItemVisibility();
            break;
        case InterfaceOffset:
        case InterfaceDisplacement:
        case InterfaceSize:
            if (control) control->LayoutInterfaces(false, this);
            break;
        case InterfaceVisibility:
            // A duration of 0 makes the change immediate; the case below takes its duration from
            // the data object.
            StartFade(GetInt(InterfaceVisibility), 0);
            break;
        case InterfaceDestVisibility:
            StartFade(GetInt(InterfaceDestVisibility), GetInt(InterfaceTimeToDestVisibility));
            break;
        default:
            break;
    }
}
