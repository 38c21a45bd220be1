#pragma once

#include <cstdint>
#include <vector>

#include "model/core/quorvellan_object.h"

// One cursor of the game: its active and inactive animations, the form shown, and the
// commands that select it.
struct TCursorEntry {
    TQuorvellanObject activeAnimation;
    TQuorvellanObject inactiveAnimation;
    bool showingActive = false;
    std::vector<int32_t> commands;
    int32_t cursorId = -1;
};
