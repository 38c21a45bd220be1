#pragma once

#include <array>
#include <cstdint>
#include <vector>

// Orders particles by one float of their records in linear time. The ranks it keeps are the
// offsets of the records (index x stride) into the particle array, smallest key first; they
// survive between sorts, so that an order that did not change costs one pass to confirm.
class TRadixSorter {
public:
    // Grows the capacity (never shrinks it) and resets the ranks to the array's own order when
    // the capacity, the count or the stride changed; false when nothing changed or there is
    // nothing to sort.
    bool CheckResize(int capacity, int count, int stride);
    // Sorts the count keys at keys[rank]; false when they were already in order, which keeps
    // the ranks as they were.
    bool Sort(const float* keys, int count);

    const std::vector<uint32_t>& GetRanks() const { return m_ranks; }

private:
    // One histogram per byte of the keys' ordered bits.
    void CountBytes(const float* keys, int count);
    bool IsSorted(const float* keys, int count) const;

    int m_capacity = 0;
    int m_count = 0;
    int m_stride = 0;
    std::vector<uint32_t> m_ranks;
    std::vector<uint32_t> m_spareRanks;
    std::array<std::array<uint32_t, 256>, 4> m_histograms{};
};
