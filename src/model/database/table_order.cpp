#include "model/core/quorvellan_object.h"
#include "model/core/quorvellan_object_list.h"
#include "model/core/value_kind.h"
#include "model/database/table.h"

// Moving an object among its siblings, the children of its owner's link list. Only order
// values change hands, so the set of orders among the siblings stays the same.

namespace {

void ExchangeOrders(TQuorvellanObject& a, TQuorvellanObject& b) {
    int32_t order = a.GetOrder();
    a.SetOrder(b.GetOrder());
    b.SetOrder(order);
}

}  // namespace

bool TTable::GetSiblings(const TQuorvellanObject& object, TQuorvellanObjectList& siblings,
                         size_t& position) const {
    TQuorvellanObject parent = object.GetParent();
    int field = object.GetParentField();
    if (parent.IsEmpty() || parent.GetFieldType(field) != eValueLinkList)
        return false;
    parent.GetLinks(field, 1, siblings);
    for (position = 0; position < siblings.Count(); ++position) {
        if (siblings[position] == object)
            return true;
    }
    return false;
}

bool TTable::MoveObjectUp(const TQuorvellanObject& object) {
    TQuorvellanObjectList siblings;
    size_t position = 0;
    if (!GetSiblings(object, siblings, position) || position == 0)
        return false;
    ExchangeOrders(siblings[position], siblings[position - 1]);
    return true;
}

bool TTable::MoveObjectDown(const TQuorvellanObject& object) {
    TQuorvellanObjectList siblings;
    size_t position = 0;
    if (!GetSiblings(object, siblings, position) || position + 1 == siblings.Count())
        return false;
    ExchangeOrders(siblings[position], siblings[position + 1]);
    return true;
}

bool TTable::MoveObjectToFront(const TQuorvellanObject& object) {
    TQuorvellanObjectList siblings;
    size_t position = 0;
    if (!GetSiblings(object, siblings, position) || position == 0)
        return false;
    // Each sibling before the object takes the next greater order, the object the smallest.
    for (size_t i = position; i > 0; --i) ExchangeOrders(siblings[position], siblings[i - 1]);
    return true;
}

bool TTable::MoveObjectToBack(const TQuorvellanObject& object) {
    TQuorvellanObjectList siblings;
    size_t position = 0;
    if (!GetSiblings(object, siblings, position) || position + 1 == siblings.Count())
        return false;
    for (size_t i = position + 1; i < siblings.Count(); ++i) {
        ExchangeOrders(siblings[position], siblings[i]);
    }
    return true;
}
