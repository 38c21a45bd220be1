#pragma once

#include <cstdint>

// Identifies one object of the database: its number inside its table and the table's id.
// {-1, -1} is no object; table id -1 is the game itself, whose object is {1, -1}.
struct TObjectId {
    int32_t objectId = -1;
    int32_t tableId = -1;

    bool operator==(const TObjectId&) const = default;
    bool IsNone() const { return objectId == -1 && tableId == -1; }
};

inline constexpr TObjectId kGameObjectId{1, -1};
