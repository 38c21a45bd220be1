#include <algorithm>
#include <iterator>
#include <vector>

#include "base/text.h"
#include "model/core/quorvellan_object.h"
#include "model/database/table.h"

// The name index: every object of the table, sorted by name in UTF-16 code unit order. It is
// built on the first search; objects created later wait in the pending list and join at the
// next search, so that creating many objects costs no search at all. Each object's entry in
// the index by id knows where it stands in either list, so that a deleted object leaves them
// without a search: its place turns null, and the gaps are closed at the next use.

namespace {

bool NameLess(const TQuorvellanObject* a, const TQuorvellanObject* b) {
    return CompareObjectsByName(*a, *b);
}

bool NameBefore(const TQuorvellanObject* entry, const std::string& name) {
    return Text::CompareUtf16(entry->GetName(), name) < 0;
}

}  // namespace

std::vector<TQuorvellanObject*> TTable::Listed(const std::vector<TQuorvellanObject*>& names) {
    std::vector<TQuorvellanObject*> listed;
    std::copy_if(names.begin(), names.end(), std::back_inserter(listed),
                 [](const TQuorvellanObject* object) { return object != nullptr; });
    return listed;
}

void TTable::RenumberNames(size_t first, size_t last) {
    for (size_t i = first; i < last && i < m_nameIndex.size(); ++i) {
        if (TIdEntry* entry = EntryOf(*m_nameIndex[i]))
            entry->nameSlot = int32_t(i);
    }
}

void TTable::RenumberPendingNames() {
    for (size_t i = 0; i < m_pendingNames.size(); ++i) {
        if (TIdEntry* entry = EntryOf(*m_pendingNames[i]))
            entry->nameSlot = kPendingName - int32_t(i);
    }
}

void TTable::CloseNameGaps() {
    if (m_nameGaps == 0)
        return;
    std::erase(m_nameIndex, nullptr);
    std::erase(m_pendingNames, nullptr);
    m_nameGaps = 0;
    RenumberNames(0, m_nameIndex.size());
    RenumberPendingNames();
}

void TTable::PrepareNameIndex() {
    if (!m_nameIndexBuilt) {
        m_nameIndex.clear();
        for (const auto& object : m_objects) {
            if (object)
                m_nameIndex.push_back(object.get());
        }
        std::stable_sort(m_nameIndex.begin(), m_nameIndex.end(), NameLess);
        m_pendingNames.clear();
        m_nameGaps = 0;
        m_nameIndexBuilt = true;
        RenumberNames(0, m_nameIndex.size());
        return;
    }
    CloseNameGaps();
    if (m_pendingNames.empty())
        return;
    std::stable_sort(m_pendingNames.begin(), m_pendingNames.end(), NameLess);
    // A merge places each pending object before the entries of an equal name, where a search
    // for its sorted place would insert it, in one pass over the index.
    std::vector<TQuorvellanObject*> merged;
    merged.reserve(m_nameIndex.size() + m_pendingNames.size());
    std::merge(m_pendingNames.begin(), m_pendingNames.end(), m_nameIndex.begin(), m_nameIndex.end(),
               std::back_inserter(merged), NameLess);
    m_nameIndex.swap(merged);
    m_pendingNames.clear();
    RenumberNames(0, m_nameIndex.size());
}

bool TTable::FindObjectByName(const std::string& name, TQuorvellanObject& output) {
    PrepareNameIndex();
    auto found = std::lower_bound(m_nameIndex.begin(), m_nameIndex.end(), name, NameBefore);
    if (found == m_nameIndex.end() || (*found)->GetName() != name)
        return false;
    output.Attach(*found);
    return true;
}

int32_t TTable::FindNamePosition(const std::string& name, const TObjectId& id) {
    CloseNameGaps();
    if (id.objectId >= 0 && size_t(id.objectId) < m_byId.size()) {
        const TIdEntry& entry = m_byId[size_t(id.objectId)];
        if (entry.object && entry.nameSlot >= 0 && entry.object->GetName() == name)
            return entry.nameSlot;
    }
    auto first = std::lower_bound(m_nameIndex.begin(), m_nameIndex.end(), name, NameBefore);
    for (auto entry = first; entry != m_nameIndex.end() && (*entry)->GetName() == name; ++entry) {
        if ((*entry)->GetId() == id)
            return static_cast<int32_t>(entry - m_nameIndex.begin());
    }
    return -1;
}

size_t TTable::InsertIntoNameIndex(TQuorvellanObject* object) {
    auto place =
        std::lower_bound(m_nameIndex.begin(), m_nameIndex.end(), object->GetName(), NameBefore);
    return size_t(m_nameIndex.insert(place, object) - m_nameIndex.begin());
}

void TTable::UpdateNameIndex(const TQuorvellanObject& object, int32_t formerPosition) {
    if (!m_nameIndexBuilt)
        return;
    const TObjectId id = object.GetId();
    auto holds = [&id](const TQuorvellanObject* entry) { return entry && entry->GetId() == id; };
    const TIdEntry* known =
        size_t(id.objectId) < m_byId.size() && m_byId[size_t(id.objectId)].object
            ? &m_byId[size_t(id.objectId)]
            : nullptr;
    // A pending object joins the index under whatever name it has at the next search.
    if (known ? known->nameSlot <= kPendingName
              : std::any_of(m_pendingNames.begin(), m_pendingNames.end(), holds)) {
        return;
    }
    CloseNameGaps();
    auto entry = m_nameIndex.end();
    if (known && known->nameSlot >= 0) {
        entry = m_nameIndex.begin() + known->nameSlot;
    } else if (formerPosition >= 0 && static_cast<size_t>(formerPosition) < m_nameIndex.size() &&
               holds(m_nameIndex[formerPosition])) {
        entry = m_nameIndex.begin() + formerPosition;
    } else {
        entry = std::find_if(m_nameIndex.begin(), m_nameIndex.end(), holds);
    }
    if (entry == m_nameIndex.end())
        return;
    TQuorvellanObject* real = *entry;
    const size_t former = size_t(entry - m_nameIndex.begin());
    m_nameIndex.erase(entry);
    const size_t placed = InsertIntoNameIndex(real);
    // Only the entries between the two places moved.
    RenumberNames(std::min(former, placed), std::max(former, placed) + 1);
}

void TTable::RemoveFromNameIndex(const TQuorvellanObject& object) {
    if (!m_nameIndexBuilt)
        return;
    if (TIdEntry* entry = EntryOf(object); entry && entry->nameSlot != kNotNamed) {
        if (entry->nameSlot >= 0) {
            m_nameIndex[size_t(entry->nameSlot)] = nullptr;
        } else {
            m_pendingNames[size_t(kPendingName - entry->nameSlot)] = nullptr;
        }
        entry->nameSlot = kNotNamed;
        ++m_nameGaps;
        return;
    }
    CloseNameGaps();
    int32_t position = FindNamePosition(object.GetName(), object.GetId());
    auto pending = std::find(m_pendingNames.begin(), m_pendingNames.end(), &object);
    if (position >= 0) {
        m_nameIndex.erase(m_nameIndex.begin() + position);
    } else if (pending != m_pendingNames.end()) {
        m_pendingNames.erase(pending);
    } else {
        // A name changed without the index being told: the entry must go all the same, or
        // it would point at a destroyed object.
        std::erase(m_nameIndex, &object);
    }
    RenumberNames(0, m_nameIndex.size());
    RenumberPendingNames();
}
