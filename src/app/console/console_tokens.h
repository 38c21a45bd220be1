#pragma once

#include <cstddef>
#include <string_view>

// How the console's command line falls into tokens: blanks separate them, and a token that
// starts with a double quote runs up to the next double quote followed by a blank (or to
// the end of the line). Offsets are bytes of the UTF-8 line; blanks and quotes are ASCII.
namespace ConsoleTokens {

inline bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// The end of the token that starts at `start`; `closed` tells whether a quoted token found
// its closing quote.
size_t TokenEnd(std::string_view line, size_t start, bool* closed = nullptr);

struct TToken {
    int index = 0;
    size_t start = 0;
    size_t end = 0;
    std::string_view text;
};

// The token the cursor (a byte offset) stands in or touches; between tokens or behind the
// last one, an empty token at the cursor with the index the next token would have.
TToken LocateToken(std::string_view line, size_t cursor);

// A token's text as a name: without its quotes.
std::string_view Unquoted(std::string_view token);

}  // namespace ConsoleTokens
