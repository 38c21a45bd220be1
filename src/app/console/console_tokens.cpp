/*
 * Cuts a console line into tokens by rescanning it from the start on each query, with no state
 * kept between calls.
 */
#include "app/console/console_tokens.h"

namespace ConsoleTokens {

size_t TokenEnd(std::string_view line, size_t start, bool* closed) {
    if (closed) *closed = true;
    if (start < line.size() && line[start] == '"') {
        for (size_t i = start + 1; i < line.size(); ++i) {
            // In "a"b" c the quote before b is passed over, as no blank follows it.
            if (line[i] == '"' && (i + 1 == line.size() || IsBlank(line[i + 1]))) return i + 1;
        }
        if (closed) *closed = false;
        return line.size();
    }
    size_t end = start;
    while (end < line.size() && !IsBlank(line[end])) ++end;
    return end;
}

TToken LocateToken(std::string_view line, size_t cursor) {
    size_t position = 0;
    for (int index = 0;; ++index) {
        while (position < line.size() && IsBlank(line[position])) ++position;
        if (position > cursor || position >= line.size()) return {index, cursor, cursor, {}};
        const size_t end = TokenEnd(line, position);
        // The end counts as touching: in SET X, cursor 3 gives token 0 and cursor 4 token 1.
        if (cursor <= end) return {index, position, end, line.substr(position, end - position)};
        position = end;
    }
}

std::string_view Unquoted(std::string_view token) {
    if (token.empty() || token.front() != '"') return token;
    token.remove_prefix(1);
    // A lone quote is already empty here.
    if (!token.empty() && token.back() == '"') token.remove_suffix(1);
    return token;
}

}  // namespace ConsoleTokens
