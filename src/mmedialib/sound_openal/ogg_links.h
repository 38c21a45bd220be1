#pragma once

#include <cstdint>
#include <vector>

class TSoundSource;

// Where one link of an Ogg file lies in it.
struct TOggLink {
    int64_t start = 0;
    int64_t size = 0;
};

// The links of an Ogg file: streams written one after the other, as joined recordings are,
// each beginning with a page that starts a stream after a page that did not. A file that is
// not Ogg, or does not begin with a stream's first page, has no links. The pages are walked
// by their headers up to the first byte that is no page; what follows belongs to the last
// link. Leaves the source at its start.
std::vector<TOggLink> FindOggLinks(TSoundSource& source);
