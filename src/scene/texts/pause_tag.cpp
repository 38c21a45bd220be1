/*
 * Turns the body of a pause tag into its kind and, for a timed pause, its milliseconds. Fixed
 * forms are matched first; then the unit is cut off and the rest must be digits.
 */
#include "scene/texts/pause_tag.h"

#include <charconv>
#include <limits>

TPauseTag ParsePauseTag(std::string_view body) {
    if (body.empty()) return {TPauseTag::eClick};
    if (body == "t") return {TPauseTag::eLength};
    if (body == "a") return {TPauseTag::eAudio};
    int64_t factor = 1000;
    // Tested before "s", because "ms" ends in "s" too. "500ms" gives 500, while "2s" and "2" both
    // give 2000.
    if (body.ends_with("ms")) {
        body.remove_suffix(2);
        factor = 1;
    } else if (body.ends_with("s")) {
        body.remove_suffix(1);
    }
    if (body.empty()) return {};
    // from_chars would accept a leading minus sign, so everything but digits is turned away first.
    for (char c : body) {
        if (c < '0' || c > '9') return {};
    }
    int32_t number = 0;
    const auto [end, error] = std::from_chars(body.data(), body.data() + body.size(), number);
    if (error != std::errc() || end != body.data() + body.size()) return {};
    // The factor has 64 bits, so even the largest int in seconds does not overflow.
    return {TPauseTag::eTimed, number * factor};
}
