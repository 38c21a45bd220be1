#include "mmedialib/sound_openal/ogg_links.h"

#include <cstring>

#include "mmedialib/sound_openal/sound_source.h"

namespace {

// Capture pattern, version, header type, granule position, serial number, page sequence
// number, checksum and the number of segments.
constexpr int64_t kPageHeaderSize = 27;
constexpr uint8_t kFirstPageOfStream = 0x02;

// The size of the page at the source's position, and whether it starts a stream; false
// when no whole page header is there.
bool ReadPageHeader(TSoundSource& source, int64_t& size, bool& first) {
    uint8_t header[kPageHeaderSize];
    if (source.Read(header, kPageHeaderSize) != kPageHeaderSize ||
        std::memcmp(header, "OggS", 4) != 0 || header[4] != 0) {
        return false;
    }
    uint8_t lacing[255];
    const int segments = header[26];
    if (source.Read(lacing, segments) != segments) return false;
    size = kPageHeaderSize + segments;
    for (int i = 0; i < segments; ++i) size += lacing[i];
    first = header[5] & kFirstPageOfStream;
    return true;
}

}  // namespace

std::vector<TOggLink> FindOggLinks(TSoundSource& source) {
    std::vector<TOggLink> links;
    bool previousFirst = false;
    int64_t size = 0;
    bool first = false;
    for (int64_t at = 0; source.Seek(at) && ReadPageHeader(source, size, first); at += size) {
        if (at == 0 && !first) break;
        if (first && !previousFirst) {
            if (!links.empty()) links.back().size = at - links.back().start;
            links.push_back({at, 0});
        }
        previousFirst = first;
    }
    if (!links.empty()) links.back().size = source.GetSize() - links.back().start;
    source.Seek(0);
    return links;
}
