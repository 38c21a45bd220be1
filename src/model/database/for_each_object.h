#pragma once

#include <cstdint>

#include "model/core/quorvellan_object.h"
#include "model/core/quorvellan_object_list.h"
#include "model/database/quorvellan.h"

// Calls the function with every object of the table, in the table's order.
template <typename F>
void ForEachObject(TQuorvellan& model, int32_t tableId, F function) {
    TQuorvellanObjectList objects;
    model.GetObjects(tableId, objects, false);
    for (size_t i = 0; i < objects.Count(); ++i) {
        if (!objects[i].IsEmpty()) function(objects[i]);
    }
}
