#pragma once

#include <cstdint>
#include <list>
#include <map>
#include <string>
#include <vector>

#include "graphics/texture_pages/sprite_graphics_ref.h"

// The graphics of loaded pictures under a key that names the file and everything that
// changes its pixels, so that pictures of the same key share them. The cache holds one
// reference on each entry's graphics: graphics whose count is 1 are used by no picture
// (idle) and stay for reuse until Trim needs their room, oldest first. Main thread only.
class TSpriteCache {
public:
    static constexpr int64_t kDefaultLimitBytes = 41943040;
    static constexpr int64_t kDefaultTargetBytes = 31457280;

    TSpriteCache() = default;
    ~TSpriteCache() { Clear(); }
    TSpriteCache(const TSpriteCache&) = delete;
    TSpriteCache& operator=(const TSpriteCache&) = delete;

    // A further reference to the graphics of the key, or none.
    TSpriteGraphicsRef Find(const std::string& key) const;
    // Nothing changes when the key is present; otherwise the cache takes its own reference.
    void Add(const std::string& key, const TSpriteGraphicsRef& graphics);
    // False when no entry has the key.
    bool Remove(const std::string& key);
    // Drops idle entries, oldest first, once the idle graphics exceed the limit, until they
    // are within the target again; false when there was nothing to do.
    bool Trim();
    // The limit in megabytes (20 to 500); the target is 90 percent of it.
    void SetSize(int megabytes);
    int GetCount() const { return int(m_entries.size()); }
    // Gives up every entry; graphics that a picture still holds live on with it.
    void Clear();
    // The debug console's listing.
    void Dump(std::vector<std::string>& lines) const;

    int64_t GetTotalBytes() const { return m_totalBytes; }
    int64_t GetLimitBytes() const { return m_limitBytes; }
    int64_t GetTargetBytes() const { return m_targetBytes; }

private:
    // Keys differing only in letter case are one entry: games were authored on a file
    // system that does not tell them apart.
    struct TKeyLess {
        bool operator()(const std::string& a, const std::string& b) const;
    };
    struct TEntry;
    using TEntries = std::map<std::string, TEntry, TKeyLess>;
    struct TEntry {
        TSpriteGraphicsRef graphics;
        std::list<TEntries::iterator>::iterator place;
    };

    static bool IsIdle(const TEntry& entry);
    static int64_t SizeOf(const TEntry& entry);
    int64_t IdleBytes() const;
    void Erase(TEntries::iterator entry);

    TEntries m_entries;
    // Newest at the front.
    std::list<TEntries::iterator> m_order;
    int64_t m_totalBytes = 0;
    int64_t m_limitBytes = kDefaultLimitBytes;
    int64_t m_targetBytes = kDefaultTargetBytes;
};
