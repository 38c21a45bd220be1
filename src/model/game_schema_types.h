#pragma once

// The vocabulary of the game schema's lists: value kinds, where values are kept, and the
// ranges of file versions in which a table or a field exists.

// The data version this program reads as its own and writes into every file.
inline constexpr int kGameDataVersion = 145;

// The value kinds of fields, with the codes that files and scripts use (5 is unused).
// Stands in for the object model's TValueKind, which has the same enumerators and codes;
// once that exists this enum goes and the schema rows take TValueKind instead.
enum TSchemaValueKind : int {
    eValueBool = 0,
    eValueInt = 1,
    eValueString = 2,
    eValuePath = 3,
    eValueFloat = 4,
    eValueRectList = 6,
    eValueSpriteList = 7,
    eValuePointList = 8,
    eValueStringList = 9,
    eValueIntList = 10,
    eValuePathList = 11,
    eValueFloatList = 12,
    eValuePoint = 13,
    eValueRect = 14,
    eValueSprite = 15,
    eValueLink = 16,
    eValueLinkList = 17,
};

// The kinds of file that store a table's objects or a field's value: project and game files
// ("data"), savegames, or both. The codes are a structure's and a definition's mode.
enum TStorageMode : int {
    eKeptInData = 0,
    eKeptInSavegame = 1,
    eKeptInBoth = 2,
};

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
