/*
 * Maps names to table ids by linear probing. Set and Find start at the place the hash gives and
 * step on, wrapping at the end, until they meet the name or a free entry. No entry is ever removed
 * singly, so a free one proves the name absent.
 */
#include "model/database/table_name_index.h"

namespace {

// FNV-1a.
size_t HashName(std::string_view name) {
    uint64_t hash = 14695981039346656037ull;
    for (char c : name) hash = (hash ^ uint8_t(c)) * 1099511628211ull;
    return size_t(hash);
}

}  // namespace

void TTableNameIndex::Set(const std::string& name, int32_t tableId) {
    if (name.empty()) return;
    // At most half full, so that a search soon meets a free entry.
    if (2 * (m_count + 1) > m_entries.size()) Grow();
    const size_t mask = m_entries.size() - 1;
    for (size_t place = FirstPlace(name);; place = (place + 1) & mask) {
        TEntry& entry = m_entries[place];
        if (entry.name.empty()) {
            entry = TEntry{name, tableId};
            ++m_count;
            return;
        }
        if (entry.name == name) {
            entry.tableId = tableId;
            return;
        }
    }
}

bool TTableNameIndex::Find(std::string_view name, int32_t& tableId) const {
    if (m_entries.empty() || name.empty()) return false;
    const size_t mask = m_entries.size() - 1;
    for (size_t place = FirstPlace(name);; place = (place + 1) & mask) {
        const TEntry& entry = m_entries[place];
        if (entry.name.empty()) return false;
        if (entry.name == name) {
            tableId = entry.tableId;
            return true;
        }
    }
}

size_t TTableNameIndex::FirstPlace(std::string_view name) const {
    return HashName(name) & (m_entries.size() - 1);
}

void TTableNameIndex::Grow() {
    std::vector<TEntry> entries = std::move(m_entries);
    // The size stays a power of two, as the masks need: 64 entries take 32 names, and the next Set
    // doubles them, since 2 * 33 > 64.
    m_entries.assign(entries.empty() ? 64 : 2 * entries.size(), TEntry{});
    // Set counts the names again, without growing: they fill at most a quarter of the new table.
    m_count = 0;
    for (TEntry& entry : entries) {
        if (!entry.name.empty()) Set(entry.name, entry.tableId);
    }
}
