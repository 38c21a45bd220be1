#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "model/core/object_id.h"

// One plain link between two objects, as the database's link index holds it.
struct TLinkRecord {
    TObjectId source;
    TObjectId target;
    int32_t field = -1;

    bool operator==(const TLinkRecord&) const = default;
    // Ascending by target table, target object, source table, source object, field.
    static int Compare(const TLinkRecord& a, const TLinkRecord& b);
};

// A list of every plain link with a target, sorted so that the links pointing at one object
// are found by halving when that object is destroyed. It holds one record per stored link:
// a target stored twice in one link list has two records. While a file is read, records are
// appended unsorted behind the sorted part until Sort.
class TLinkIndex {
public:
    // Sorted inserts go behind equal records; unsorted ones are appended.
    void Add(const TLinkRecord& record, bool sorted);
    // Erases one equal record; false when there is none.
    bool Remove(const TLinkRecord& record);
    // Appends every record whose target is the given object, in index order.
    void GetReferrers(const TObjectId& target, std::vector<TLinkRecord>& output) const;
    void Sort();
    void Clear();

    const std::vector<TLinkRecord>& GetRecords() const { return m_records; }
    bool IsSorted() const { return m_sortedCount == m_records.size(); }

private:
    std::vector<TLinkRecord> m_records;
    size_t m_sortedCount = 0;  // records before this position are sorted
};
