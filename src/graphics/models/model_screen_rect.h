#pragma once

#include "base/geometry.h"

// Where a model's picture shows its model: the projected box of its vertices (x and y in
// [0, 1] of the picture, y counted from the picture's top) and its projected origin's x.
struct TProjectedBox {
    float minX = 1.0f;
    float maxX = 0.0f;
    float minY = 1.0f;
    float maxY = 0.0f;
    float originX = 0.5f;

    bool IsEmpty() const { return maxX < minX || maxY < minY; }
    void Add(float x, float y);
};

// The model's rectangle inside the area its picture was drawn to, with a margin round it;
// a side that would leave the area is the area's.
TRect GetModelScreenRect(const TProjectedBox& box, const TRect& area);
