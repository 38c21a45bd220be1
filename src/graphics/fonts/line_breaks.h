#pragma once

#include <string_view>
#include <vector>

// Line breaks of texts: a CR or an LF, where CR LF and LF CR count as one break.
namespace LineBreaks {

inline bool IsBreak(char c) {
    return c == '\r' || c == '\n';
}

// Offset after the break that starts at `at`.
inline size_t SkipBreak(std::string_view text, size_t at) {
    const size_t next = at + 1;
    if (next < text.size() && IsBreak(text[next]) && text[next] != text[at])
        return next + 1;
    return next;
}

// The lines between the breaks (one empty line for an empty text).
inline std::vector<std::string_view> Split(std::string_view text) {
    std::vector<std::string_view> lines;
    size_t start = 0;
    for (size_t at = 0; at < text.size();) {
        if (!IsBreak(text[at])) {
            ++at;
            continue;
        }
        lines.push_back(text.substr(start, at - start));
        at = start = SkipBreak(text, at);
    }
    lines.push_back(text.substr(start));
    return lines;
}

}  // namespace LineBreaks
