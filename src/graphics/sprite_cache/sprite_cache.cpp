/*
 * Graphics sit in a map for lookup by key and in a list of map iterators for age, and each entry
 * remembers its own place in that list. Add and Erase change both containers and the byte total
 * together. A lookup does not move an entry, so age counts from Add. Reference counts change
 * outside the cache, so idle bytes are summed anew whenever Trim or Dump needs them.
 */
#include "graphics/sprite_cache/sprite_cache.h"

#include <algorithm>
#include <iterator>

#include <fmt/printf.h>

#include "base/log.h"

namespace {

char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }

}  // namespace

bool TSpriteCache::TKeyLess::operator()(const std::string& a, const std::string& b) const {
    // The casts order bytes above 127 alike whether char is signed or not; only A to Z are folded,
    // so accented letters keep their case.
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return uint8_t(LowerAscii(x)) < uint8_t(LowerAscii(y));
    });
}

bool TSpriteCache::IsIdle(const TEntry& entry) {
    return entry.graphics && entry.graphics->GetRefCount() == 1;
}

int64_t TSpriteCache::SizeOf(const TEntry& entry) {
    return entry.graphics ? entry.graphics->Size() : 0;
}

TSpriteGraphicsRef TSpriteCache::Find(const std::string& key) const {
    auto found = m_entries.find(key);
    return found == m_entries.end() ? TSpriteGraphicsRef() : found->second.graphics.Share();
}

void TSpriteCache::Add(const std::string& key, const TSpriteGraphicsRef& graphics) {
    auto [entry, inserted] = m_entries.try_emplace(key);
    if (!inserted) return;
    entry->second.graphics = graphics.Share();
    // Map and list iterators stay valid while other elements come and go, which lets the two
    // containers refer to each other.
    m_order.push_front(entry);
    entry->second.place = m_order.begin();
    m_totalBytes += SizeOf(entry->second);
}

bool TSpriteCache::Remove(const std::string& key) {
    auto found = m_entries.find(key);
    if (found == m_entries.end()) return false;
    Erase(found);
    return true;
}

void TSpriteCache::Erase(TEntries::iterator entry) {
    // Size and place are read while the entry still exists. Erasing it from the map drops the
    // cache's reference, which frees graphics that no picture holds.
    m_totalBytes -= SizeOf(entry->second);
    m_order.erase(entry->second.place);
    m_entries.erase(entry);
}

int64_t TSpriteCache::IdleBytes() const {
    int64_t idle = 0;
    for (const auto& [key, entry] : m_entries) {
        if (IsIdle(entry)) idle += SizeOf(entry);
    }
    return idle;
}

bool TSpriteCache::Trim() {
    int64_t idle = IdleBytes();
    // With the default sizes, 35 MB idle is left alone, while 45 MB exceeds the 40 MB limit and is
    // cut to 30 MB or less.
    if (idle <= m_limitBytes || m_order.empty()) return false;
    auto place = m_order.end();
    while (place != m_order.begin() && idle > m_targetBytes) {
        --place;
        TEntries::iterator entry = *place;
        // Graphics in use keep their place; an entry without graphics falls through and is
        // dropped, taking 0 off the idle sum.
        if (entry->second.graphics && !IsIdle(entry->second)) continue;
        if (!entry->second.graphics) LogWarning("Cache contains empty entry!");
        idle -= SizeOf(entry->second);
        // Stepping back from the element behind it reaches the next newer entry.
        place = std::next(place);
        Erase(entry);
    }
    return true;
}

void TSpriteCache::SetSize(int megabytes) {
    if (megabytes < 20) {
        LogWarning("Invalid cache size. Cache size set to minimum size of 20 MB.");
        megabytes = 20;
    } else if (megabytes > 500) {
        LogWarning("Invalid cache size. Cache size set to maximum size of 500 MB.");
        megabytes = 500;
    }
    // The fraction is cut off: 25 MB gives a target of 22 MB. Nothing is dropped here; a smaller
    // limit takes effect at the next Trim.
    const int target = std::max(int(megabytes * 0.9), 10);
    m_targetBytes = int64_t(target) << 20;
    m_limitBytes = int64_t(megabytes) << 20;
}

void TSpriteCache::Clear() {
    m_order.clear();
    m_entries.clear();
    m_totalBytes = 0;
}

void TSpriteCache::Dump(std::vector<std::string>& lines) const {
    const int64_t idle = IdleBytes();
    lines.push_back(fmt::sprintf("Total number of sprites in cache: %d", GetCount()));
    lines.emplace_back();
    lines.push_back("Sprites which are not used anymore but still in cache:");
    lines.push_back(
        fmt::sprintf("Used: %d KB, Free: %d KB", idle >> 10, (m_limitBytes - idle) >> 10));
    for (TEntries::iterator entry : m_order) {
        if (IsIdle(entry->second)) {
            lines.push_back(fmt::sprintf("%s (%d KB)", entry->first, SizeOf(entry->second) >> 10));
        }
    }
    lines.emplace_back();
    lines.push_back("Sprites which are currently used:");
    for (TEntries::iterator entry : m_order) {
        if (entry->second.graphics && entry->second.graphics->GetRefCount() > 1) {
            lines.push_back(fmt::sprintf("%s (%d KB)", entry->first, SizeOf(entry->second) >> 10));
        }
    }
}
