#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <set>
#include <unordered_map>
#include <vector>

// What the renderer knows about its page list so that placing a tile does not walk the
// whole list: the free records, lowest first; the records holding a shared page, in list
// order, for each texel size; and for each block size where the search for room begins.
// Every page before that start refused the block (or was free, or of other texels) when
// last asked, and none of them has had a block released or been made anew since. Room in a
// page only shrinks between releases, so those pages would refuse again: the search still
// finds the first page in list order with room, as a walk from the front would, without
// asking the full pages at the front again for every new tile, and without passing the
// free records and the pages of other texels on its way.
class TPageListIndex {
public:
    // The lowest free record; the count of records when none is free.
    size_t FirstFree(size_t recordCount) const;
    void MarkFree(size_t index);
    void MarkUsed(size_t index) { m_free.erase(index); }
    // The used record holds a shared page of that texel size (3 or 4), which tiles of that
    // size may be placed on.
    void MarkShared(size_t index, int bytesPerTexel);
    // The lowest record from the index on that holds a shared page of that texel size;
    // kNone when there is none.
    size_t NextShared(int bytesPerTexel, size_t from) const;
    static constexpr size_t kNone = SIZE_MAX;

    // Where the search for a block of that size and texel size begins.
    size_t SearchStart(int width, int height, int bytesPerTexel) const;
    // Every page before the index refuses that block.
    void Refused(int width, int height, int bytesPerTexel, size_t index);
    // The page at the index may have room again: a block was released there, or it was
    // made anew.
    void Reopened(size_t index);

    // The page list was emptied.
    void Clear();

private:
    static uint64_t Key(int width, int height, int bytesPerTexel);
    void ForgetStarts();
    // One bit per record, for texel sizes 3 and 4: a few words hold the pages of a large
    // game, so the next one is found in the words that follow, not by following pointers.
    using TBits = std::vector<uint64_t>;
    static size_t SharedSlot(int bytesPerTexel) { return bytesPerTexel == 4 ? 1 : 0; }

    std::set<size_t> m_free;
    std::array<TBits, 2> m_shared;
    std::unordered_map<uint64_t, size_t> m_starts;
    // No start lies beyond it, so reopening a page at or after it changes nothing.
    size_t m_highestStart = 0;
};
