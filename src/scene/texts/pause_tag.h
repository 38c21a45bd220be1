#pragma once

#include <cstdint>
#include <string_view>

// What a pause tag ("<p" ... ">") asks of the part of the text before it.
struct TPauseTag {
    enum TKind {
        eInvalid,
        eClick,    // "<p>": until a click
        eLength,   // "<pt>": for the part's length
        eAudio,    // "<pa>": until the speech ends
        eTimed,    // "<pN>", "<pNs>": N seconds; "<pNms>": N milliseconds
    };
    TKind kind = eInvalid;
    int64_t milliseconds = 0;  // for eTimed
};

// The tag from what stands between "<p" and ">". Digits that do not fit an int, or no
// digits at all, make the tag invalid.
TPauseTag ParsePauseTag(std::string_view body);
