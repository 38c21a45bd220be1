#include "graphics/texture_pages/page_list_index.h"

#include <algorithm>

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
    for (std::set<size_t>& shared : m_shared) shared.erase(index);
}

void TPageListIndex::MarkShared(size_t index, int bytesPerTexel) {
    Shared(bytesPerTexel).insert(index);
}

const std::set<size_t>& TPageListIndex::SharedPages(int bytesPerTexel) const {
    static const std::set<size_t> kNone;
    if (bytesPerTexel != 3 && bytesPerTexel != 4) return kNone;
    return m_shared[bytesPerTexel == 4 ? 1 : 0];
}

std::set<size_t>& TPageListIndex::Shared(int bytesPerTexel) {
    return m_shared[bytesPerTexel == 4 ? 1 : 0];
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
    for (std::set<size_t>& shared : m_shared) shared.clear();
    ForgetStarts();
}
