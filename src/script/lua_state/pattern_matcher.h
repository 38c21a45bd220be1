#pragma once

#include <cstddef>
#include <cstdint>

#include <lua.hpp>

// Lua's string patterns, as the language's reference describes them, for find, match, gmatch
// and gsub. The library's own matcher recurses without a bound (a pattern of many "a?" items
// ends the process) and can backtrack for ever where no hook reaches it; this one raises a
// Lua error past a depth of nesting, and counts its matching steps to look at the script's
// budget while it works, which stops a match that backtracks without end. A pattern ends at
// its first zero byte, as in Lua 5.1.
//
// The state is plain data: a Lua error leaves it without running anything.
constexpr int kPatternMaxCaptures = 32;

struct TPatternCapture {
    const char* start;
    // The length, or kOpenCapture / kPositionCapture.
    ptrdiff_t length;
};

struct TPatternMatch {
    lua_State* L;
    const char* subject;
    const char* subjectEnd;
    int depth;
    int64_t steps;
    int captureCount;
    TPatternCapture captures[kPatternMaxCaptures];
};

void BeginPatternMatch(TPatternMatch& match, lua_State* L, const char* subject, size_t length);
// The end of a match of the pattern starting at `at`, or null; the captures are those of
// that match. Raises on a malformed pattern and past a bound.
const char* MatchPatternAt(TPatternMatch& match, const char* at, const char* pattern);
// Pushes capture `index`; the whole match [start, end) stands for capture 0 of a pattern
// without captures.
void PushPatternCapture(TPatternMatch& match, int index, const char* start, const char* end);
// Pushes every capture, or the whole match when there are none and `start` is not null;
// returns how many values it pushed.
int PushPatternCaptures(TPatternMatch& match, const char* start, const char* end);
