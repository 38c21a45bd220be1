/*
 * Sorts float keys that sit at a fixed stride inside larger records and checks the order against
 * the standard library. The sorter moves no records: GetRanks() lists offsets into the float
 * array, so the second record has rank 3. CheckResize() has to come before Sort(), as it takes the
 * stride and sets up the ranks. The ranks then carry over from one Sort() to the next, which is
 * how an order that still holds is noticed.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <random>
#include <vector>

#include "graphics/particles/radix_sorter.h"

namespace {

constexpr int kStride = 3;

// Keys at every third float, as the depth of particle records.
std::vector<float> Records(const std::vector<float>& keys) {
    // The filler in the other two floats would turn up among the sorted keys if the stride were
    // missed.
    std::vector<float> records(keys.size() * kStride, 7.0f);
    for (size_t i = 0; i < keys.size(); ++i) records[i * kStride] = keys[i];
    return records;
}

std::vector<float> SortedByRanks(const TRadixSorter& sorter, const std::vector<float>& records) {
    std::vector<float> out;
    for (uint32_t rank : sorter.GetRanks()) out.push_back(records[rank]);
    return out;
}

std::vector<float> RandomKeys(std::mt19937& engine, int count) {
    std::uniform_real_distribution<float> any(-1000.0f, 1000.0f);
    std::uniform_int_distribution<int> kind(0, 9);
    std::vector<float> keys;
    for (int i = 0; i < count; ++i) {
        switch (kind(engine)) {
        case 0: keys.push_back(0.0f); break;
        case 1: keys.push_back(-0.0f); break;
        case 2: keys.push_back(-1.5f); break;  // repeated keys
        case 3: keys.push_back(any(engine) * 1e-30f); break;
        default: keys.push_back(any(engine)); break;
        }
    }
    return keys;
}

}  // namespace

TEST(RadixSorterTest, RanksOrderRandomKeysAsAStableSortDoes) {
    std::mt19937 engine(5);
    for (int count : {2, 3, 17, 256, 1000, 5000}) {
        const std::vector<float> keys = RandomKeys(engine, count);
        const std::vector<float> records = Records(keys);
        TRadixSorter sorter;
        ASSERT_TRUE(sorter.CheckResize(count, count, kStride));
        // False only when the keys came in order already.
        EXPECT_EQ(sorter.Sort(records.data(), count), !std::is_sorted(keys.begin(), keys.end()));
        std::vector<float> expected = keys;
        std::stable_sort(expected.begin(), expected.end());
        // Float comparison takes -0 and 0 as equal, so this checks the order of the values and not
        // which of the two zeros comes first.
        EXPECT_EQ(SortedByRanks(sorter, records), expected) << count;
        std::vector<uint32_t> ranks = sorter.GetRanks();
        // Put in order, the ranks must be 0, 3, 6 and so on: each record once, none lost or
        // doubled.
        std::sort(ranks.begin(), ranks.end());
        for (int i = 0; i < count; ++i) ASSERT_EQ(ranks[size_t(i)], uint32_t(i * kStride));
    }
}

TEST(RadixSorterTest, AnOrderThatHoldsIsKeptAndReportedUnchanged) {
    const std::vector<float> keys = {3.0f, -2.0f, 8.0f, 0.5f};
    const std::vector<float> records = Records(keys);
    TRadixSorter sorter;
    sorter.CheckResize(4, 4, kStride);
    ASSERT_TRUE(sorter.Sort(records.data(), 4));
    const std::vector<uint32_t> ranks = sorter.GetRanks();
    // Offsets 0, 3, 6 and 9 hold 3, -2, 8 and 0.5; from the least up that is 3, 9, 0, 6.
    EXPECT_EQ(ranks, (std::vector<uint32_t>{3, 9, 0, 6}));
    // Nothing moved since: the same ranks, and no sort.
    EXPECT_FALSE(sorter.CheckResize(4, 4, kStride));
    EXPECT_FALSE(sorter.Sort(records.data(), 4));
    EXPECT_EQ(sorter.GetRanks(), ranks);
    // One more particle starts the ranks again from the array's order.
    EXPECT_TRUE(sorter.CheckResize(8, 3, kStride));
    EXPECT_EQ(sorter.GetRanks(), (std::vector<uint32_t>{0, 3, 6}));
}

TEST(RadixSorterTest, KeysThatShareBytesAndTinyCountsSortToo) {
    // Equal upper bytes: only the low passes run.
    const std::vector<float> keys = {1.0000004f, 1.0000002f, 1.0000001f, 1.0000003f};
    const std::vector<float> records = Records(keys);
    TRadixSorter sorter;
    sorter.CheckResize(4, 4, kStride);
    EXPECT_TRUE(sorter.Sort(records.data(), 4));
    EXPECT_EQ(SortedByRanks(sorter, records),
              (std::vector<float>{1.0000001f, 1.0000002f, 1.0000003f, 1.0000004f}));

    // A count of 0 needs no new ranks, and a single key reports true although there is nothing to
    // reorder.
    EXPECT_FALSE(sorter.CheckResize(4, 0, kStride));
    EXPECT_TRUE(sorter.Sort(records.data(), 1));
}
