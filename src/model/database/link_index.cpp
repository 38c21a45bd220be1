/*
 * Keeps link records in one vector made of a sorted front part and an unsorted tail, divided at
 * m_sortedCount. Removal and lookup halve the front part and scan the tail, so they work before
 * Sort has run too, only more slowly. Any change to the front part has to adjust m_sortedCount
 * with it.
 */
#include "model/database/link_index.h"

#include <algorithm>

namespace {

int CompareIds(const TObjectId& a, const TObjectId& b) {
    if (a.tableId != b.tableId) return a.tableId < b.tableId ? -1 : 1;
    if (a.objectId != b.objectId) return a.objectId < b.objectId ? -1 : 1;
    return 0;
}

bool Less(const TLinkRecord& a, const TLinkRecord& b) { return TLinkRecord::Compare(a, b) < 0; }

}  // namespace

// The target leads the order, so all sorted records of one target lie side by side, which
// GetReferrers relies on.
int TLinkRecord::Compare(const TLinkRecord& a, const TLinkRecord& b) {
    if (int c = CompareIds(a.target, b.target)) return c;
    if (int c = CompareIds(a.source, b.source)) return c;
    if (a.field != b.field) return a.field < b.field ? -1 : 1;
    return 0;
}

void TLinkIndex::Add(const TLinkRecord& record, bool sorted) {
    if (!sorted) {
        m_records.push_back(record);
        return;
    }
    auto sortedEnd = m_records.begin() + static_cast<std::ptrdiff_t>(m_sortedCount);
    // The search stops at the sorted part, as the tail has no order to halve. The insertion shifts
    // the tail back by one, which the new count accounts for.
    m_records.insert(std::upper_bound(m_records.begin(), sortedEnd, record, Less), record);
    ++m_sortedCount;
}

bool TLinkIndex::Remove(const TLinkRecord& record) {
    auto sortedEnd = m_records.begin() + static_cast<std::ptrdiff_t>(m_sortedCount);
    auto found = std::lower_bound(m_records.begin(), sortedEnd, record, Less);
    // lower_bound may stop at a greater record, so equality still has to be checked.
    if (found != sortedEnd && *found == record) {
        m_records.erase(found);
        --m_sortedCount;
        return true;
    }
    auto appended = std::find(sortedEnd, m_records.end(), record);
    if (appended == m_records.end()) return false;
    // The record lay behind the sorted part, so m_sortedCount stays as it is.
    m_records.erase(appended);
    return true;
}

void TLinkIndex::GetReferrers(const TObjectId& target, std::vector<TLinkRecord>& output) const {
    auto sortedEnd = m_records.begin() + static_cast<std::ptrdiff_t>(m_sortedCount);
    auto first = std::lower_bound(
        m_records.begin(), sortedEnd, target,
        [](const TLinkRecord& r, const TObjectId& t) { return CompareIds(r.target, t) < 0; });
    for (auto it = first; it != sortedEnd && it->target == target; ++it) output.push_back(*it);
    for (auto it = sortedEnd; it != m_records.end(); ++it) {
        if (it->target == target) output.push_back(*it);
    }
}

void TLinkIndex::Sort() {
    std::sort(m_records.begin(), m_records.end(), Less);
    m_sortedCount = m_records.size();
}

void TLinkIndex::Clear() {
    m_records.clear();
    m_sortedCount = 0;
}
