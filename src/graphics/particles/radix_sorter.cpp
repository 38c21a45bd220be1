/*
 * Sorts float keys in ascending order by moving a list of ranks, never the keys. CheckResize must
 * set up the ranks before Sort can use them. Sort then runs up to four passes, one per byte from
 * the lowest to the highest, swapping between two rank lists. The ranks stay from call to call, so
 * keys that changed little start out nearly in order.
 */
#include "graphics/particles/radix_sorter.h"

#include <bit>
#include <cstddef>
#include <utility>

namespace {

// The float's bits made to order as unsigned numbers: negative keys have every bit turned
// (the more negative, the smaller), the others only the sign bit.
uint32_t OrderedBits(float key) {
    const uint32_t bits = std::bit_cast<uint32_t>(key);
    // For example, -1 becomes 0x407FFFFF, 0 becomes 0x80000000 and 1 becomes 0xBF800000, which
    // compare in the right order.
    return (bits & 0x80000000u) ? ~bits : bits | 0x80000000u;
}

}  // namespace

bool TRadixSorter::CheckResize(int capacity, int count, int stride) {
    if (count <= 0) return false;
    // With the same sizes the ranks keep the order of the last sort.
    if (capacity == m_capacity && count == m_count && stride == m_stride) return false;
    if (capacity > m_capacity) {
        m_capacity = capacity;
        m_ranks.reserve(size_t(capacity));
        m_spareRanks.reserve(size_t(capacity));
    }
    m_count = count;
    m_stride = stride;
    m_ranks.resize(size_t(count));
    m_spareRanks.resize(size_t(count));
    // A rank is the key's index in the float array, not the item's number: a stride of 8 gives 0,
    // 8, 16.
    for (int i = 0; i < count; ++i) m_ranks[size_t(i)] = uint32_t(i * stride);
    return true;
}

// Equal neighbours count as sorted, so ties alone never start a sort.
bool TRadixSorter::IsSorted(const float* keys, int count) const {
    for (int i = 1; i < count; ++i) {
        if (keys[m_ranks[size_t(i)]] < keys[m_ranks[size_t(i - 1)]]) return false;
    }
    return true;
}

void TRadixSorter::CountBytes(const float* keys, int count) {
    // One read of the keys serves all four passes, since the order of the keys doesn't change how
    // often a byte occurs.
    for (auto& histogram : m_histograms) histogram.fill(0);
    for (int i = 0; i < count; ++i) {
        const uint32_t bits = OrderedBits(keys[m_ranks[size_t(i)]]);
        for (int pass = 0; pass < 4; ++pass) ++m_histograms[size_t(pass)][(bits >> (pass * 8)) & 0xFF];
    }
}

bool TRadixSorter::Sort(const float* keys, int count) {
    if (count < 2 || count > int(m_ranks.size())) return true;
    if (IsSorted(keys, count)) return false;
    CountBytes(keys, count);
    for (int pass = 0; pass < 4; ++pass) {
        const auto& histogram = m_histograms[size_t(pass)];
        const uint32_t firstByte = (OrderedBits(keys[m_ranks[0]]) >> (pass * 8)) & 0xFF;
        // Every key holds the same byte here: the pass would not move anything.
        if (histogram[firstByte] == uint32_t(count)) continue;
        std::array<uint32_t, 256> offsets;
        uint32_t next = 0;
        // Each byte value gets the place where its run starts: counts of 2, 0 and 3 give 0, 2 and
        // 2.
        for (size_t b = 0; b < 256; ++b) {
            offsets[b] = next;
            next += histogram[b];
        }
        // Going through the ranks in their present order keeps equal bytes in the order of the
        // earlier passes, without which the lower bytes' sorting would be lost.
        for (int i = 0; i < count; ++i) {
            const uint32_t rank = m_ranks[size_t(i)];
            const uint32_t byte = (OrderedBits(keys[rank]) >> (pass * 8)) & 0xFF;
            m_spareRanks[offsets[byte]++] = rank;
        }
        // The newest order is thus in m_ranks after each pass, however many passes were skipped.
        std::swap(m_ranks, m_spareRanks);
    }
    return true;
}
