/*
 * Creates, finds and deletes the objects of one table in a list that stays ascending by object id.
 * New objects and those read from a file both enter through AppendObject, which lists them, enters
 * them by id and queues them for a built name index. RemoveObject takes an object out of the name
 * index, destroys it in place and tidies the gap. Walks over the list therefore skip nulls, while
 * halving it needs the gaps closed first.
 */
#include "model/database/table.h"

#include <algorithm>
#include <limits>

#include "base/log.h"
#include "model/core/quorvellan_object.h"
#include "model/core/quorvellan_object_list.h"
#include "model/core/structure.h"
#include "model/core/value_kind.h"
#include "model/xml/xml_names.h"

namespace {

// No object gets this id: CreateObject and AddReadObject both refuse it, so an object id plus one
// still fits in int32_t.
constexpr int32_t kLastObjectId = std::numeric_limits<int32_t>::max();
// How far beyond the objects held the index by id may reach: gaps up to this many times
// the table's size cost little memory, wider ones are searched for instead.
constexpr size_t kIndexSlack = 4;
// Lets a small table index moderately high ids: with one object held the limit is 4 * 1 + 1024 =
// 1028, so id 1028 is indexed and 1029 is not.
constexpr size_t kIndexReserve = 1024;

}  // namespace

TTable::TTable(TQuorvellan* model, int32_t tagId, int32_t tableId, std::string name,
               TStructure& structure, int32_t savedObjectField, bool firstLoad)
    : m_model(model),
      m_tagId(tagId),
      m_tableId(tableId),
      m_name(std::move(name)),
      m_structure(&structure),
      m_savedObjectField(savedObjectField),
      m_firstLoad(firstLoad) {}

TTable::~TTable() {
    Clear();
}

void TTable::Clear() {
    m_nextId = 0;
    m_versionedId = -1;
    // The name lists hold plain pointers to the objects, so they are dropped before the objects
    // are destroyed.
    m_nameIndex.clear();
    m_pendingNames.clear();
    m_nameGaps = 0;
    m_nameIndexBuilt = false;
    // One by one from the end: a destroyed object may still look up the others.
    while (!m_objects.empty()) {
        if (m_objects.back())
            DestroyAt(m_objects.size() - 1);
        m_objects.pop_back();
    }
    m_objectGaps = 0;
    // Emptied only after the loop, because lookups made while objects are being destroyed still go
    // through this index.
    m_byId.clear();
    m_byIdComplete = true;
}

void TTable::ClearIfSaveGameOnly() {
    if (m_structure->GetMode() == eStoredInSaveGames)
        Clear();
}

// The comparison dereferences each element it meets, so a null left by a deletion would break the
// search.
size_t TTable::FindPosition(int32_t objectId) const {
    auto found = std::lower_bound(
        m_objects.begin(), m_objects.end(), objectId,
        [](const auto& object, int32_t id) { return object->GetId().objectId < id; });
    if (found == m_objects.end() || (*found)->GetId().objectId != objectId)
        return m_objects.size();
    return static_cast<size_t>(found - m_objects.begin());
}

TQuorvellanObject* TTable::FindRealObject(const TObjectId& id) const {
    if (id.objectId >= 0 && size_t(id.objectId) < m_byId.size()) {
        if (TQuorvellanObject* object = m_byId[size_t(id.objectId)].object)
            return object;
    }
    // In a complete index an empty entry proves that the object does not exist. In an incomplete
    // one it may also belong to an object that was too far out to be indexed when it was added.
    if (m_byIdComplete)
        return nullptr;
    // A sparse table never has gaps in its list: it closes them as it deletes.
    size_t position = FindPosition(id.objectId);
    return position < m_objects.size() ? m_objects[position].get() : nullptr;
}

// Compares addresses, not just ids, so it must be given the real object; a handle attached to it
// gives null. The result points into m_byId and does not survive a resize of it.
TTable::TIdEntry* TTable::EntryOf(const TQuorvellanObject& object) {
    const size_t id = size_t(object.GetId().objectId);
    if (id >= m_byId.size() || m_byId[id].object != &object)
        return nullptr;
    return &m_byId[id];
}

// Expects the object to be in m_objects already, since the limit grows with the list's size.
void TTable::IndexById(TQuorvellanObject& object, uint32_t slot) {
    const size_t id = size_t(object.GetId().objectId);
    if (id > kIndexSlack * m_objects.size() + kIndexReserve) {
        // From now on objects are also found by halving the list, which needs it whole.
        m_byIdComplete = false;
        if (m_objectGaps > 0)
            CloseObjectGaps();
        return;
    }
    if (id >= m_byId.size())
        m_byId.resize(id + 1);
    m_byId[id] = TIdEntry{&object, slot, kNotNamed};
}

void TTable::DestroyAt(size_t position) {
    TQuorvellanObject& object = *m_objects[position];
    // Read before the object is cleared, as the id is still needed afterwards to find its index
    // entry.
    const size_t id = size_t(object.GetId().objectId);
    // Destroyed while still listed, so that a link of the object to itself is found.
    object.Clear(true);
    if (id < m_byId.size() && m_byId[id].object == &object)
        m_byId[id] = TIdEntry{};
    m_objects[position].reset();
}

void TTable::CloseObjectGaps() {
    // Keeps the remaining order, so ids still ascend. Objects behind a gap move down, as from slot
    // 2 to 1 in [a, null, c], and their entries must follow.
    std::erase(m_objects, nullptr);
    m_objectGaps = 0;
    for (size_t slot = 0; slot < m_objects.size(); ++slot) {
        if (TIdEntry* entry = EntryOf(*m_objects[slot]))
            entry->slot = uint32_t(slot);
    }
}

// On failure the output keeps whatever it was attached to.
bool TTable::GetObject(const TObjectId& id, TQuorvellanObject& output, bool quiet) const {
    if (TQuorvellanObject* object = FindRealObject(id)) {
        output.Attach(object);
        return true;
    }
    if (!quiet) {
        LogWarning("Error: can't find object %d in table %s", id.objectId, GetXMLName(m_tagId));
    }
    return false;
}

bool TTable::GetObjects(TQuorvellanObjectList& list, bool sorted) const {
    list.Clear();
    for (const auto& object : m_objects) {
        if (object)
            list.Add(*object);
    }
    if (sorted)
        list.SortByOrder();
    return true;
}

// The id must be above those already listed, which callers ensure. The objects live on the heap,
// so the pointers kept in the indexes survive growth of the list.
TQuorvellanObject& TTable::AppendObject(int32_t objectId, int32_t order) {
    m_objects.push_back(
        TQuorvellanObject::ConstructData(objectId, order, m_tableId, m_model, *m_structure));
    TQuorvellanObject& object = *m_objects.back();
    IndexById(object, uint32_t(m_objects.size() - 1));
    if (m_nameIndexBuilt) {
        // Taken before the push, so the size is the object's coming position: the first pending
        // object gets -2, the second -3. Values from 0 up thus remain free for places in
        // m_nameIndex.
        if (TIdEntry* entry = EntryOf(object))
            entry->nameSlot = kPendingName - int32_t(m_pendingNames.size());
        m_pendingNames.push_back(&object);
    }
    return object;
}

void TTable::CreateObject(TQuorvellanObject& output, const TQuorvellanObject& parent,
                          int parentField, bool callNewObjectCallback) {
    // Stops before the increment below could overflow. The cleared output is how callers learn
    // that nothing was created.
    if (m_nextId == kLastObjectId) {
        LogError("Table %s has no object id left", GetXMLName(m_tagId));
        output.Clear(true);
        return;
    }
    int32_t order = m_nextId;
    // Children of a link list come after their current siblings.
    if (parent.GetFieldType(parentField) == eValueLinkList) {
        // With a highest sibling order of 8 the new child gets 9, whatever its id is.
        order = parent.GetMaxLinkedOrder(parentField) + 1;
    }
    TQuorvellanObject& object = AppendObject(m_nextId++, order);
    // The owner is set before the callback runs, so the callback already sees the object in its
    // place.
    object.SetParent(parent, parentField);
    if (callNewObjectCallback)
        m_structure->CallNewObjectCallback(object);
    output.Attach(&object);
}

void TTable::CreateSaveGameObject(TQuorvellanObject& output, const TQuorvellanObject& dataObject) {
    CreateObject(output, TQuorvellanObject(), -1, true);
    if (m_savedObjectField == -1 || output.IsEmpty())
        return;
    // The new object is kept even without a data object; it merely has no saved-object link, so
    // GetActiveObject passes over it.
    if (dataObject.IsEmpty()) {
        LogWarning(
            "TTable::CreateSaveGameObject: table %s (id: %d) does not store savegame objects",
            GetXMLName(m_tagId), m_tagId);
        return;
    }
    output.SetLink(m_savedObjectField, dataObject, false);
}

bool TTable::GetActiveObject(const TObjectId& dataObject, TQuorvellanObject& output) const {
    if (m_savedObjectField == -1) {
        LogWarning("TTable::GetActiveObject: table %s (id: %d) does not store active objects",
                   GetXMLName(m_tagId), m_tagId);
        return false;
    }
    // Walks the list in id order, so with several matches the lowest id wins and the cost grows
    // with the table.
    for (const auto& object : m_objects) {
        if (!object)
            continue;
        TQuorvellanObject saved = object->GetLink(m_savedObjectField);
        if (!saved.IsEmpty() && saved.GetId() == dataObject) {
            output.Attach(object.get());
            return true;
        }
    }
    return false;
}

bool TTable::RemoveObject(TQuorvellanObject& handle) {
    TQuorvellanObject* object = FindRealObject(handle.GetId());
    if (!object)
        return false;
    // Must come before DestroyAt, which resets the entry that records the object's place in the
    // name index.
    RemoveFromNameIndex(*object);
    if (TIdEntry* entry = EntryOf(*object)) {
        DestroyAt(entry->slot);
        ++m_objectGaps;
    } else {
        const size_t position = FindPosition(handle.GetId().objectId);
        DestroyAt(position);
        m_objects.erase(m_objects.begin() + static_cast<std::ptrdiff_t>(position));
        // The erase has shifted the objects behind this one, so this call is needed for
        // renumbering their slots even though no null is left.
        CloseObjectGaps();
    }
    // Keeps the last element non-null, since ApplyHeader and AddReadObject read the highest id
    // from it. Gaps further in may wait: of 10 slots 5 may be empty, while a sixth gap closes them
    // all.
    while (!m_objects.empty() && !m_objects.back()) {
        m_objects.pop_back();
        --m_objectGaps;
    }
    // A sparse table halves the list, which must hold no gaps; any other closes them once
    // they are as many as the objects.
    if (m_objectGaps > 0 && (!m_byIdComplete || 2 * m_objectGaps > m_objects.size()))
        CloseObjectGaps();
    return true;
}

void TTable::CreateLegacyBlocks() {
    for (const auto& object : m_objects) {
        if (object)
            object->CreateLegacyBlock();
    }
}

void TTable::FreeLegacyBlocks() {
    for (const auto& object : m_objects) {
        if (object)
            object->FreeLegacyBlock();
    }
}

void TTable::ApplyHeader(const TTableHeader& header) {
    // Objects and links carry the schema's table id; a file cannot move the table.
    if (header.tableId && *header.tableId != m_tableId) {
        LogWarning("Table %s (id: %d) is given the id %d in the file; it keeps its id",
                   GetXMLName(m_tagId), m_tableId, *header.tableId);
    }
    m_versionedId = header.versionedId.value_or(-1);
    int32_t nextId = header.newId.value_or(0);
    if (nextId < 0)
        nextId = 0;
    // The last object has the highest id: if the file says 5 but the table holds id 9, the next id
    // becomes 10.
    if (!m_objects.empty())
        nextId = std::max(nextId, m_objects.back()->GetId().objectId + 1);
    m_nextId = nextId;
}

bool TTable::AddReadObject(int32_t objectId, int32_t order, TQuorvellanObject& output) {
    if (objectId < 0 || objectId == kLastObjectId) {
        LogWarning("Table %s: invalid object id %d", GetXMLName(m_tagId), objectId);
        LogReadProblem();
        return false;
    }
    // Equality also refuses duplicates: after id 7, both 7 and 5 are rejected, while 9 is accepted
    // and raises the next id to at least 10.
    if (!m_objects.empty() && objectId <= m_objects.back()->GetId().objectId) {
        LogWarning("Table %s: object id %d does not follow the id %d", GetXMLName(m_tagId),
                   objectId, m_objects.back()->GetId().objectId);
        LogReadProblem();
        return false;
    }
    TQuorvellanObject& object = AppendObject(objectId, order);
    m_nextId = std::max(m_nextId, objectId + 1);
    output.Attach(&object);
    return true;
}

void TTable::LogReadProblem() const {
    LogDetail("Problem reading from table %d %s", m_tableId, GetXMLName(m_tagId));
}
