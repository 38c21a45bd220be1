#include <algorithm>

#include "base/text.h"
#include "model/core/quorvellan_object.h"
#include "model/database/table.h"

// The name index: every object of the table, sorted by name in UTF-16 code unit order. It is
// built on the first search; objects created later wait in the pending list and join at the
// next search, so that creating many objects costs no search at all.

namespace {

bool NameLess(const TQuorvellanObject* a, const TQuorvellanObject* b) {
    return CompareObjectsByName(*a, *b);
}

bool NameBefore(const TQuorvellanObject* entry, const std::string& name) {
    return Text::CompareUtf16(entry->GetName(), name) < 0;
}

}  // namespace

void TTable::PrepareNameIndex() {
    if (!m_nameIndexBuilt) {
        m_nameIndex.clear();
        for (const auto& object : m_objects) m_nameIndex.push_back(object.get());
        std::stable_sort(m_nameIndex.begin(), m_nameIndex.end(), NameLess);
        m_pendingNames.clear();
        m_nameIndexBuilt = true;
        return;
    }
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
}

bool TTable::FindObjectByName(const std::string& name, TQuorvellanObject& output) {
    PrepareNameIndex();
    auto found = std::lower_bound(m_nameIndex.begin(), m_nameIndex.end(), name, NameBefore);
    if (found == m_nameIndex.end() || (*found)->GetName() != name)
        return false;
    output.Attach(*found);
    return true;
}

int32_t TTable::FindNamePosition(const std::string& name, const TObjectId& id) const {
    auto first = std::lower_bound(m_nameIndex.begin(), m_nameIndex.end(), name, NameBefore);
    for (auto entry = first; entry != m_nameIndex.end() && (*entry)->GetName() == name; ++entry) {
        if ((*entry)->GetId() == id)
            return static_cast<int32_t>(entry - m_nameIndex.begin());
    }
    return -1;
}

void TTable::InsertIntoNameIndex(TQuorvellanObject* object) {
    auto place =
        std::lower_bound(m_nameIndex.begin(), m_nameIndex.end(), object->GetName(), NameBefore);
    m_nameIndex.insert(place, object);
}

void TTable::UpdateNameIndex(const TQuorvellanObject& object, int32_t formerPosition) {
    if (!m_nameIndexBuilt)
        return;
    const TObjectId id = object.GetId();
    auto holds = [&id](const TQuorvellanObject* entry) { return entry->GetId() == id; };
    // A pending object joins the index under whatever name it has at the next search.
    if (std::any_of(m_pendingNames.begin(), m_pendingNames.end(), holds))
        return;
    auto entry = m_nameIndex.end();
    if (formerPosition >= 0 && static_cast<size_t>(formerPosition) < m_nameIndex.size() &&
        holds(m_nameIndex[formerPosition])) {
        entry = m_nameIndex.begin() + formerPosition;
    } else {
        entry = std::find_if(m_nameIndex.begin(), m_nameIndex.end(), holds);
    }
    if (entry == m_nameIndex.end())
        return;
    TQuorvellanObject* real = *entry;
    m_nameIndex.erase(entry);
    InsertIntoNameIndex(real);
}

void TTable::RemoveFromNameIndex(const TQuorvellanObject& object) {
    if (!m_nameIndexBuilt)
        return;
    int32_t position = FindNamePosition(object.GetName(), object.GetId());
    if (position >= 0) {
        m_nameIndex.erase(m_nameIndex.begin() + position);
        return;
    }
    auto pending = std::find(m_pendingNames.begin(), m_pendingNames.end(), &object);
    if (pending != m_pendingNames.end()) {
        m_pendingNames.erase(pending);
        return;
    }
    // A name changed without the index being told: the entry must go all the same, or it
    // would point at a destroyed object.
    std::erase(m_nameIndex, &object);
}
