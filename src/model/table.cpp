/*
 * Owns the objects of one table and gives callers handles attached to them. Ids come from a
 * counter that only grows until the table is cleared, and new objects are appended, so the vector
 * stays sorted by id and can be searched by halving. The structure is held by pointer and has to
 * outlive the table.
 */
#include "table.h"

#include <algorithm>

#include "base/log.h"
#include "quorvellan_object.h"
#include "quorvellan_object_list.h"
#include "structure.h"
#include "value_kind.h"
#include "xml_names.h"

TTable::TTable(TQuorvellan* model, int32_t tagId, int32_t tableId, std::string name,
               TStructure& structure, int32_t savedObjectField, bool firstLoad)
    : m_model(model),
      m_tagId(tagId),
      m_tableId(tableId),
      m_name(std::move(name)),
      m_structure(&structure),
      m_savedObjectField(savedObjectField),
      m_firstLoad(firstLoad) {}

TTable::~TTable() { Clear(); }

void TTable::Clear() {
    m_nextId = 0;
    m_versionedId = -1;
    // One by one from the end: a destroyed object may still look up the others.
    while (!m_objects.empty()) {
        m_objects.back()->Clear(true);
        m_objects.pop_back();
    }
}

// Returns the object count when the id is missing. With ids 0, 1 and 3, a search for 2 stops at 3,
// sees the mismatch and returns 3, the count.
size_t TTable::FindPosition(int32_t objectId) const {
    auto found = std::lower_bound(
        m_objects.begin(), m_objects.end(), objectId,
        [](const auto& object, int32_t id) { return object->GetId().objectId < id; });
    if (found == m_objects.end() || (*found)->GetId().objectId != objectId) return m_objects.size();
    return static_cast<size_t>(found - m_objects.begin());
}

bool TTable::GetObject(const TObjectId& id, TQuorvellanObject& output, bool quiet) const {
    size_t position = FindPosition(id.objectId);
    if (position < m_objects.size()) {
        output.Attach(m_objects[position].get());
        return true;
    }
    if (!quiet) {
        LogWarning("Error: can't find object %d in table %s", id.objectId, GetXMLName(m_tagId));
    }
    return false;
}

bool TTable::GetObjects(TQuorvellanObjectList& list, bool sorted) const {
    list.Clear();
    for (const auto& object : m_objects) list.Add(*object);
    if (sorted) list.SortByOrder();
    return true;
}

void TTable::CreateObject(TQuorvellanObject& output, const TQuorvellanObject& parent,
                          int parentField, bool callNewObjectCallback) {
    // Outside link lists an object's order equals its id.
    int32_t order = m_nextId;
    // Children of a link list come after their current siblings.
    if (parent.GetFieldType(parentField) == eValueLinkList) {
        order = parent.GetMaxLinkedOrder(parentField) + 1;
    }
    m_objects.push_back(
        TQuorvellanObject::ConstructData(m_nextId++, order, m_tableId, m_model, *m_structure));
    TQuorvellanObject& object = *m_objects.back();
    // The parent has to be set before the callback, because SetNewActionDefaults reads it to
    // choose its values.
    object.SetParent(parent, parentField);
    // The callback may create more objects in this table; the reference survives a growing vector
    // because it refers to the object, not to its slot.
    if (callNewObjectCallback) m_structure->CallNewObjectCallback(object);
    output.Attach(&object);
}

bool TTable::RemoveObject(TQuorvellanObject& handle) {
    size_t position = FindPosition(handle.GetId().objectId);
    if (position == m_objects.size()) return false;
    // Destroyed while still listed, so that a link of the object to itself is found.
    m_objects[position]->Clear(true);
    // Closing the gap keeps the id order that FindPosition relies on.
    m_objects.erase(m_objects.begin() + static_cast<std::ptrdiff_t>(position));
    return true;
}
