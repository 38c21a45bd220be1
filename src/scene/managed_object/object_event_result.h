#pragma once

#include <cstdint>

// What one object event dispatch found, all false at its start.
struct TObjectEventResult {
    // The execution type of the action that matched.
    int32_t executionType = 0;
    // A matching action was started now.
    bool executed = false;
    // A matching action needs the character at the object first.
    bool approach = false;
    // The character needs no walk.
    bool near = false;
    // A left click that could be answered at once.
    bool reactNear = false;
    bool itemDropped = false;
    // The game's active command changed while the actions ran.
    bool commandChanged = false;
    // The match came through an action whose fixture is any object.
    bool anyItemMatched = false;
    bool enterOrLeave = false;
};
