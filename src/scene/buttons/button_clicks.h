#pragma once

#include "scene/interaction/object_event.h"

// The object events that press a button: a left click, a double click and the release after
// a long press.
inline bool IsButtonClick(int kind) {
    return kind == eObjectEventLeftClick || kind == eObjectEventDoubleClick ||
           kind == eObjectEventHoldRelease;
}
