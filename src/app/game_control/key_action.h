#pragma once

#include <cstdint>

#include "model/table_classes/tt_action.h"

// One keyboard shortcut: the key's code, whether it may run while a text can be skipped, and
// the action it starts.
struct TKeyAction {
    int32_t keyCode = 0;
    bool skipsText = false;
    TTAction action{TQuorvellanObject()};
};
