#pragma once

#include <cstdint>

#include "model/core/link.h"
#include "model/core/quorvellan_object.h"

// What the interpreter reads of an action part to run it, copied from the part: its command,
// the numbers I, I2 and I3 and the links L and L2 as stored. A running action uses the copy
// only while the database has written no field of any part and changed no list since it was
// taken (TGAction sees to that), so what a handler reads is what the part holds. A link is
// followed when it is read, as the part's own link would be. A part whose fields cannot be
// copied quietly (a null handle, a field missing from its structure) is read directly.
struct TDecodedPart {
    // Copies the part's fields; false, with nothing copied, when a field cannot be read quietly.
    bool Decode(const TQuorvellanObject& part);

    int32_t command = 0;
    int32_t i = 0;
    int32_t i2 = 0;
    int32_t i3 = 0;
    TLink l;
    TLink l2;
    // Read the part itself: its fields were not copied.
    bool direct = true;
    // The running action's count of copies when this one was taken; an older one is stale.
    uint64_t generation = 0;
};
