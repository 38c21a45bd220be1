#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The table ids by plural name ("Scenes"), which every object path starts with. A few dozen
// short names in an open-addressed table of a power-of-two size: a lookup hashes the name and
// compares one or two entries, without the division by a prime that a standard hash table
// takes for its bucket, nor a string of its own for a slice of a path.
class TTableNameIndex {
public:
    // A later id for the same name replaces the earlier one; an empty name names no table.
    void Set(const std::string& name, int32_t tableId);
    // The id of the name; false when no table has it.
    bool Find(std::string_view name, int32_t& tableId) const;

private:
    struct TEntry {
        std::string name;  // empty in a free entry
        int32_t tableId = -1;
    };

    size_t FirstPlace(std::string_view name) const;
    void Grow();

    std::vector<TEntry> m_entries;
    size_t m_count = 0;
};
