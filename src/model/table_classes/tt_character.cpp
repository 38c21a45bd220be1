/*
 * Changes a character's inventory as a whole list: the linked items are read, compared by id,
 * altered and written back with SetLinks. AddItem can then pass the new item count to
 * ScrollToLastItem, which looks for the first linked interface with item places and moves its
 * scroll position. On a null handle the public methods change nothing.
 */
#include "model/table_classes/tt_character.h"

#include <cstdlib>

#include "base/saturated_int.h"
#include "model/core/quorvellan_object_list.h"
#include "model/schema/game_schema_names.h"

namespace {

// The button type of a place that shows one inventory item.
constexpr int kItemPlaceButton = 0;

bool Holds(const TQuorvellanObjectList& list, const TQuorvellanObject& object) {
    for (size_t i = 0; i < list.Count(); ++i) {
        if (list[i].GetId() == object.GetId())
            return true;
    }
    return false;
}

int32_t CountItemPlaces(const TQuorvellanObject& interface) {
    TQuorvellanObjectList buttons;
    interface.GetLinks(InterfaceButtons, 0, buttons);
    int32_t places = 0;
    for (size_t i = 0; i < buttons.Count(); ++i) {
        if (buttons[i].GetInt(ButtonType) == kItemPlaceButton)
            ++places;
    }
    return places;
}

}  // namespace

bool TTCharacter::AddItem(const TQuorvellanObject& item, bool scroll) {
    if (IsEmpty())
        return false;
    TQuorvellanObjectList items;
    GetLinks(CharacterItems, 0, items);
    if (Holds(items, item))
        return false;
    items.Add(item);
    SetLinks(CharacterItems, items, true);
    if (scroll)
        ScrollToLastItem(items.Count());
    return true;
}

void TTCharacter::AddItems(const TQuorvellanObjectList& newItems) {
    if (IsEmpty())
        return;
    TQuorvellanObjectList items;
    GetLinks(CharacterItems, 0, items);
    for (size_t i = 0; i < newItems.Count(); ++i) {
        // The check runs against the growing list, so an item that appears twice in newItems is
        // added once.
        if (!Holds(items, newItems[i]))
            items.Add(newItems[i]);
    }
    SetLinks(CharacterItems, items, true);
}

bool TTCharacter::RemoveItem(const TQuorvellanObject& item) {
    if (IsEmpty())
        return false;
    TQuorvellanObjectList items;
    GetLinks(CharacterItems, 0, items);
    for (size_t i = 0; i < items.Count(); ++i) {
        if (items[i].GetId() == item.GetId()) {
            items.Erase(i);
            SetLinks(CharacterItems, items, true);
            return true;
        }
    }
    return false;
}

// Only the first interface that shows items scrolls, the inventory.
void TTCharacter::ScrollToLastItem(size_t itemCount) {
    TQuorvellanObjectList interfaces;
    GetLinks(CharacterInterfaces, 0, interfaces);
    for (size_t i = 0; i < interfaces.Count(); ++i) {
        int32_t places = CountItemPlaces(interfaces[i]);
        if (places == 0)
            continue;
        // Widened to 64 bits before abs, because the absolute value of the smallest 32-bit integer
        // does not fit 32 bits. A negative step counts by its size.
        int64_t step =
            std::abs(static_cast<int64_t>(interfaces[i].GetInt(InterfaceScrollStepSize)));
        int64_t position = interfaces[i].GetInt(InterfaceItemsScrollPosition);
        int64_t count = static_cast<int64_t>(itemCount);
        // With 10 items, 4 places, a step of 4 and position 0, the missing 6 round up to two steps
        // and the position becomes 8. A step of 0 is kept out, as it would divide by zero.
        if (step > 0 && position + places < count) {
            // As many whole steps as bring the last item into the places.
            position += (count - places - position + step - 1) / step * step;
            interfaces[i].SetInt(InterfaceItemsScrollPosition, SaturateToInt32(position),
                                 eWriteSet);
        }
        return;
    }
}
