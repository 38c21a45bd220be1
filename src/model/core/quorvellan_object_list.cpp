/*
 * Add copies a handle into its own allocation, and the other methods only drop or reorder the
 * pointers.
 */
#include "model/core/quorvellan_object_list.h"

#include <algorithm>

void TQuorvellanObjectList::Add(const TQuorvellanObject& handle) {
    m_items.push_back(std::make_unique<TQuorvellanObject>(handle));
}

void TQuorvellanObjectList::Assign(const TQuorvellanObjectList& other) {
    // Clear would empty the source as well if a list were assigned to itself.
    if (&other == this) return;
    Clear();
    for (const auto& item : other.m_items) Add(*item);
}

void TQuorvellanObjectList::RemoveLast() {
    if (!m_items.empty()) m_items.pop_back();
}

void TQuorvellanObjectList::Erase(size_t position) {
    if (position < m_items.size())
        m_items.erase(m_items.begin() + static_cast<std::ptrdiff_t>(position));
}

void TQuorvellanObjectList::SortByOrder() {
    // Swaps pointers, not handles, so a reference to an element stays valid but its position may
    // change.
    std::stable_sort(m_items.begin(), m_items.end(),
                     [](const auto& a, const auto& b) { return CompareObjectsByOrder(*a, *b); });
}
