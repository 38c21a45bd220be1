#pragma once

#include "model/core/quorvellan_object.h"

class TQuorvellanObjectList;

// A handle onto a Characters object, with the character's inventory.
class TTCharacter : public TQuorvellanObject {
public:
    explicit TTCharacter(const TQuorvellanObject& other) : TQuorvellanObject(other) {}

    // Appends an item the character does not hold yet; with the scroll flag the inventory
    // then scrolls so that the new item is visible. False when it is held already.
    bool AddItem(const TQuorvellanObject& item, bool scroll);
    // Appends the items not held yet, in list order.
    void AddItems(const TQuorvellanObjectList& items);
    // Removes the first occurrence; false, with nothing written, when the item is not held.
    bool RemoveItem(const TQuorvellanObject& item);

private:
    void ScrollToLastItem(size_t itemCount);
};
