#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <set>
#include <unordered_map>
#include <vector>

// What the renderer knows about its page list so that placing a tile does not walk the
// whole list: the free records, lowest first; the records holding a shared page, in list
// order, for each texel size; and for each block size the pages that refused it and have not
// had a block released or been made anew since. Room in a page only shrinks between
// releases, so those pages would refuse again: the search still finds the first page in
// list order with room, as a walk from the front would, without asking the pages known to
// be too full, and without passing the free records and the pages of other texels.
class TPageListIndex {
public:
    static constexpr size_t kNone = SIZE_MAX;

    // The lowest free record; the count of records when none is free.
    size_t FirstFree(size_t recordCount) const;
    void MarkFree(size_t index);
    void MarkUsed(size_t index) { m_free.erase(index); }
    // The used record holds a shared page of that texel size (3 or 4), which tiles of that
    // size may be placed on.
    void MarkShared(size_t index, int bytesPerTexel);

    // The lowest record from the index on that holds a shared page of the texel size and is
    // not known to refuse a block of that size; kNone when there is none.
    size_t NextCandidate(int width, int height, int bytesPerTexel, size_t from) const;
    // The page at the index refused that block.
    void Refused(int width, int height, int bytesPerTexel, size_t index);
    // The page at the index may have room again: a block was released there, or it was
    // made anew.
    void Reopened(size_t index);

    // The page list was emptied.
    void Clear();

private:
    // One bit per record: a few words hold the pages of a large game, so the next page is
    // found in the words that follow, not by asking the pages in between.
    using TBits = std::vector<uint64_t>;
    static uint64_t Key(int width, int height, int bytesPerTexel);
    static size_t SharedSlot(int bytesPerTexel) { return bytesPerTexel == 4 ? 1 : 0; }

    std::set<size_t> m_free;
    // Texel sizes 3 and 4.
    std::array<TBits, 2> m_shared;
    // For each block size (and texel size) the pages that refused it.
    std::unordered_map<uint64_t, TBits> m_refusals;
};
