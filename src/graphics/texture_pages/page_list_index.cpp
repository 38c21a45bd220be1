#include "graphics/texture_pages/page_list_index.h"

#include <algorithm>
#include <bit>

namespace {

// The starts are a cache: past this many block sizes it starts over rather than grow, so
// that reopening a page stays cheap.
constexpr size_t kMaxStarts = 4096;

}  // namespace

size_t TPageListIndex::FirstFree(size_t recordCount) const {
    return m_free.empty() ? recordCount : *m_free.begin();
}

void TPageListIndex::MarkFree(size_t index) {
    m_free.insert(index);
    for (TBits& shared : m_shared) {
        if (index / 64 < shared.size()) shared[index / 64] &= ~(uint64_t(1) << (index % 64));
    }
}

void TPageListIndex::MarkShared(size_t index, int bytesPerTexel) {
    TBits& shared = m_shared[SharedSlot(bytesPerTexel)];
    if (shared.size() <= index / 64) shared.resize(index / 64 + 1, 0);
    shared[index / 64] |= uint64_t(1) << (index % 64);
}

size_t TPageListIndex::NextShared(int bytesPerTexel, size_t from) const {
    if (bytesPerTexel != 3 && bytesPerTexel != 4) return kNone;
    const TBits& shared = m_shared[SharedSlot(bytesPerTexel)];
    size_t word = from / 64;
    if (word >= shared.size()) return kNone;
    uint64_t bits = shared[word] & (~uint64_t(0) << (from % 64));
    while (bits == 0) {
        if (++word == shared.size()) return kNone;
        bits = shared[word];
    }
    return word * 64 + size_t(std::countr_zero(bits));
}

uint64_t TPageListIndex::Key(int width, int height, int bytesPerTexel) {
    return (uint64_t(uint32_t(width)) << 32) | (uint64_t(uint32_t(height)) << 3) |
           uint64_t(bytesPerTexel & 7);
}

size_t TPageListIndex::SearchStart(int width, int height, int bytesPerTexel) const {
    auto found = m_starts.find(Key(width, height, bytesPerTexel));
    return found == m_starts.end() ? 0 : found->second;
}

void TPageListIndex::Refused(int width, int height, int bytesPerTexel, size_t index) {
    if (m_starts.size() >= kMaxStarts)
        ForgetStarts();
    m_starts[Key(width, height, bytesPerTexel)] = index;
    m_highestStart = std::max(m_highestStart, index);
}

void TPageListIndex::Reopened(size_t index) {
    if (index >= m_highestStart)
        return;
    for (auto& entry : m_starts) entry.second = std::min(entry.second, index);
    m_highestStart = index;
}

void TPageListIndex::ForgetStarts() {
    m_starts.clear();
    m_highestStart = 0;
}

void TPageListIndex::Clear() {
    m_free.clear();
    for (TBits& shared : m_shared) shared.clear();
    ForgetStarts();
}
