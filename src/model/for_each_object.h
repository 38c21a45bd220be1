#pragma once

#include <cstdint>

#include "quorvellan.h"
#include "quorvellan_object.h"
#include "quorvellan_object_list.h"

// Calls the function with every object of the table, in the table's order.
template <typename F>
void ForEachObject(TQuorvellan& model, int32_t tableId, F function) {
    TQuorvellanObjectList objects;
    model.GetObjects(tableId, objects, false);
    for (size_t i = 0; i < objects.Count(); ++i) {
        if (!objects[i].IsEmpty()) function(objects[i]);
    }
}
