#pragma once

#include "graphics/paint/paint_control.h"
#include "model/table_classes/tt_interface.h"

class TManagedObject;

// The runtime object of an interface: a paint control over the interface object. Only what
// the game control calls is here so far; it draws nothing yet.
class TGInterface : public TPaintControl, public TTInterface {
public:
    explicit TGInterface(const TQuorvellanObject& interface) : TTInterface(interface) {}

    // The item button that shows the item; none while the interface has no buttons.
    TManagedObject* FindItemButton(const TQuorvellanObject&) const { return nullptr; }
};

// The interface with its field watching; the class the game control creates.
class THInterface : public TGInterface {
public:
    explicit THInterface(const TQuorvellanObject& interface) : TGInterface(interface) {}
};
