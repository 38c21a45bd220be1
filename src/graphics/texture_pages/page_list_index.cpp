/*
 * Answers which page to try next by combining bit sets a word at a time: the shared pages of a
 * texel size, minus the pages that refused this block size. A search alternates NextCandidate with
 * Refused until a page accepts or kNone comes back. Refusals stay until Reopened, Clear or a full
 * cache removes them.
 */
#include "graphics/texture_pages/page_list_index.h"

#include <bit>

namespace {

// The refusals are a cache: past this many block sizes it starts over rather than grow, so
// that reopening a page stays cheap.
constexpr size_t kMaxBlockSizes = 1024;

void SetBit(std::vector<uint64_t>& bits, size_t index) {
    if (bits.size() <= index / 64) bits.resize(index / 64 + 1, 0);
    bits[index / 64] |= uint64_t(1) << (index % 64);
}

void ClearBit(std::vector<uint64_t>& bits, size_t index) {
    if (index / 64 < bits.size()) bits[index / 64] &= ~(uint64_t(1) << (index % 64));
}

}  // namespace

size_t TPageListIndex::FirstFree(size_t recordCount) const {
    return m_free.empty() ? recordCount : *m_free.begin();
}

void TPageListIndex::MarkFree(size_t index) {
    // The refusals of this record are kept here, so a page made anew at the index needs Reopened
    // before those block sizes can find it.
    m_free.insert(index);
    for (TBits& shared : m_shared) ClearBit(shared, index);
}

void TPageListIndex::MarkShared(size_t index, int bytesPerTexel) {
    SetBit(m_shared[SharedSlot(bytesPerTexel)], index);
}

uint64_t TPageListIndex::Key(int width, int height, int bytesPerTexel) {
    // Width fills the upper 32 bits, height starts at bit 3 and the texel size takes the lowest
    // three, so a 16 x 8 block differs from an 8 x 16 one.
    return (uint64_t(uint32_t(width)) << 32) | (uint64_t(uint32_t(height)) << 3) |
           uint64_t(bytesPerTexel & 7);
}

size_t TPageListIndex::NextCandidate(int width, int height, int bytesPerTexel,
                                     size_t from) const {
    if (bytesPerTexel != 3 && bytesPerTexel != 4) return kNone;
    const TBits& shared = m_shared[SharedSlot(bytesPerTexel)];
    auto found = m_refusals.find(Key(width, height, bytesPerTexel));
    const TBits* refused = found == m_refusals.end() ? nullptr : &found->second;
    for (size_t word = from / 64; word < shared.size(); ++word) {
        uint64_t bits = shared[word];
        if (refused && word < refused->size()) bits &= ~(*refused)[word];
        // The first word may begin before the index: from 70 starts in word 1 and masks off its
        // low 6 bits, records 64 to 69.
        if (word == from / 64) bits &= ~uint64_t(0) << (from % 64);
        if (bits) return word * 64 + size_t(std::countr_zero(bits));
    }
    return kNone;
}

void TPageListIndex::Refused(int width, int height, int bytesPerTexel, size_t index) {
    const uint64_t key = Key(width, height, bytesPerTexel);
    // A size already listed needs no new room, so it does not trigger the reset.
    if (m_refusals.size() >= kMaxBlockSizes && !m_refusals.contains(key)) m_refusals.clear();
    SetBit(m_refusals[key], index);
}

void TPageListIndex::Reopened(size_t index) {
    for (auto& entry : m_refusals) ClearBit(entry.second, index);
}

void TPageListIndex::Clear() {
    m_free.clear();
    for (TBits& shared : m_shared) shared.clear();
    m_refusals.clear();
}
