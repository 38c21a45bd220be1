#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "model/core/quorvellan_object.h"

// An owning list of handles, each allocated on its own so that its registration with its
// object survives the list's growth. The result of every link and table query.
class TQuorvellanObjectList {
public:
    TQuorvellanObjectList() = default;
    TQuorvellanObjectList(const TQuorvellanObjectList&) = delete;
    TQuorvellanObjectList& operator=(const TQuorvellanObjectList&) = delete;

    // Appends a new handle attached to the given object.
    void Add(const TQuorvellanObject& handle);
    void Assign(const TQuorvellanObjectList& other);
    void Clear() { m_items.clear(); }
    void RemoveLast();
    void Erase(size_t position);

    size_t Count() const { return m_items.size(); }
    bool IsEmpty() const { return m_items.empty(); }
    TQuorvellanObject& operator[](size_t position) { return *m_items[position]; }
    const TQuorvellanObject& operator[](size_t position) const { return *m_items[position]; }

    // Stable: objects of equal order keep their list order.
    void SortByOrder();

private:
    std::vector<std::unique_ptr<TQuorvellanObject>> m_items;
};
