#pragma once

#include "model/core/structure.h"
#include "model/core/value_kind.h"

// The vocabulary of the game schema's lists beside the object model's value kinds and
// storage modes: the ranges of file versions in which a table or a field exists.

// The data version this program reads as its own and writes into every file.
inline constexpr int kGameDataVersion = 145;

// The linked table of a link field that may point into any table.
inline constexpr int kNoTable = -2;

// A bound of a version range that is not there.
inline constexpr int kOpenVersion = -1;

// The versions v with since <= v < until; an open bound (-1) does not limit that side.
struct TVersionRange {
    int since;
    int until;

    constexpr bool Contains(int version) const {
        return (since == kOpenVersion || version >= since) &&
               (until == kOpenVersion || version < until);
    }
};

// The notations of the schema lists, so that the rows read as the lists are written.
namespace SchemaVersions {

inline constexpr TVersionRange kAll{kOpenVersion, kOpenVersion};

constexpr TVersionRange From(int first) {
    return {first, kOpenVersion};
}
constexpr TVersionRange Below(int end) {
    return {kOpenVersion, end};
}
// "23-31" and "140 to 142": both ends belong to the range.
constexpr TVersionRange FromTo(int first, int last) {
    return {first, last + 1};
}

}  // namespace SchemaVersions
