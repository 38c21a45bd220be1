#include "script/lua_state/pattern_matcher.h"

#include <cctype>
#include <cstring>

#include "script/lua_state/script_budget.h"

namespace {

constexpr char kEscape = '%';
constexpr ptrdiff_t kOpenCapture = -1;
constexpr ptrdiff_t kPositionCapture = -2;
// Each level of nesting is a few hundred bytes of the C stack, far from its end.
constexpr int kMaxDepth = 1000;
// How often, in steps, the script's budget is looked at. The budget is what bounds a match
// in time: a cap on the steps of its own would refuse the ordinary patterns that backtrack
// over a long subject (a trim of thousands of blanks) well before the budget is spent.
constexpr int64_t kBudgetCheckMask = 0xFFFF;

int Byte(char c) { return static_cast<unsigned char>(c); }

void CountStep(TPatternMatch& m) {
    if ((++m.steps & kBudgetCheckMask) == 0) CheckScriptBudget(m.L);
}

// Where the class that starts at p ends: after "%x", after the "]" of a set, or after the
// one character.
const char* ClassEnd(TPatternMatch& m, const char* p) {
    if (*p == kEscape) {
        if (p[1] == '\0') luaL_error(m.L, "malformed pattern (ends with '%%')");
        return p + 2;
    }
    if (*p != '[') return p + 1;
    const char* q = p + 1;
    if (*q == '^') ++q;
    // The first character of a set belongs to it, a "]" too.
    do {
        if (*q == '\0') luaL_error(m.L, "malformed pattern (missing ']')");
        if (*q++ == kEscape && *q != '\0') ++q;
    } while (*q != ']');
    return q + 1;
}

// %a, %d, ... and their upper-case complements; any other character stands for itself.
bool InLetterClass(int c, int letter) {
    bool in = false;
    switch (std::tolower(letter)) {
        case 'a': in = std::isalpha(c); break;
        case 'c': in = std::iscntrl(c); break;
        case 'd': in = std::isdigit(c); break;
        case 'l': in = std::islower(c); break;
        case 'p': in = std::ispunct(c); break;
        case 's': in = std::isspace(c); break;
        case 'u': in = std::isupper(c); break;
        case 'w': in = std::isalnum(c); break;
        case 'x': in = std::isxdigit(c); break;
        case 'z': in = c == 0; break;
        default: return letter == c;
    }
    return std::islower(letter) ? in : !in;
}

// The set from its "[" to its closing "]".
bool InSet(int c, const char* open, const char* close) {
    const char* p = open + 1;
    const bool complement = *p == '^';
    if (complement) ++p;
    for (; p < close; ++p) {
        if (*p == kEscape) {
            ++p;
            if (InLetterClass(c, Byte(*p))) return !complement;
        } else if (p[1] == '-' && p + 2 < close) {
            if (Byte(p[0]) <= c && c <= Byte(p[2])) return !complement;
            p += 2;
        } else if (Byte(*p) == c) {
            return !complement;
        }
    }
    return complement;
}

bool InClass(int c, const char* p, const char* end) {
    switch (*p) {
        case '.': return true;
        case kEscape: return InLetterClass(c, Byte(p[1]));
        case '[': return InSet(c, p, end - 1);
        default: return Byte(*p) == c;
    }
}

bool ClassMatchesAt(const TPatternMatch& m, const char* s, const char* p, const char* end) {
    return s < m.subjectEnd && InClass(Byte(*s), p, end);
}

const char* Match(TPatternMatch& m, const char* s, const char* p);

// %bxy: from an x to the y that balances it.
const char* MatchBalanced(TPatternMatch& m, const char* s, const char* p) {
    if (p[0] == '\0' || p[1] == '\0') luaL_error(m.L, "unbalanced pattern");
    if (s >= m.subjectEnd || *s != p[0]) return nullptr;
    int open = 1;
    while (++s < m.subjectEnd) {
        CountStep(m);
        if (*s == p[1]) {
            if (--open == 0) return s + 1;
        } else if (*s == p[0]) {
            ++open;
        }
    }
    return nullptr;
}

// %f[set]: the character before is outside the set and the one at s inside; the ends of the
// subject count as zero bytes.
bool AtFrontier(const TPatternMatch& m, const char* s, const char* open, const char* end) {
    const int before = s == m.subject ? 0 : Byte(s[-1]);
    const int here = s < m.subjectEnd ? Byte(*s) : 0;
    return !InSet(before, open, end - 1) && InSet(here, open, end - 1);
}

// %1 ... %9: the text of an earlier, closed capture.
const char* MatchEarlierCapture(TPatternMatch& m, const char* s, int digit) {
    const int index = digit - '1';
    if (index < 0 || index >= m.captureCount || m.captures[index].length == kOpenCapture) {
        luaL_error(m.L, "invalid capture index");
    }
    const TPatternCapture& capture = m.captures[index];
    if (capture.length < 0 || m.subjectEnd - s < capture.length) return nullptr;
    const size_t length = static_cast<size_t>(capture.length);
    return std::memcmp(capture.start, s, length) == 0 ? s + length : nullptr;
}

// As many repetitions of the class as there are, then fewer, until the rest matches.
const char* MatchLongest(TPatternMatch& m, const char* s, const char* p, const char* end) {
    ptrdiff_t count = 0;
    while (ClassMatchesAt(m, s + count, p, end)) {
        CountStep(m);
        ++count;
    }
    for (; count >= 0; --count) {
        if (const char* matched = Match(m, s + count, end + 1)) return matched;
    }
    return nullptr;
}

// As few repetitions as let the rest match.
const char* MatchShortest(TPatternMatch& m, const char* s, const char* p, const char* end) {
    for (;;) {
        if (const char* matched = Match(m, s, end + 1)) return matched;
        if (!ClassMatchesAt(m, s, p, end)) return nullptr;
        CountStep(m);
        ++s;
    }
}

const char* OpenCapture(TPatternMatch& m, const char* s, const char* p, ptrdiff_t kind) {
    if (m.captureCount >= kPatternMaxCaptures) luaL_error(m.L, "too many captures");
    m.captures[m.captureCount++] = TPatternCapture{s, kind};
    const char* matched = Match(m, s, p);
    if (!matched) --m.captureCount;
    return matched;
}

const char* CloseCapture(TPatternMatch& m, const char* s, const char* p) {
    int index = m.captureCount - 1;
    while (index >= 0 && m.captures[index].length != kOpenCapture) --index;
    if (index < 0) luaL_error(m.L, "invalid pattern capture");
    TPatternCapture& capture = m.captures[index];
    capture.length = s - capture.start;
    const char* matched = Match(m, s, p);
    if (!matched) capture.length = kOpenCapture;
    return matched;
}

// One class with what may follow it: "?", "*", "+", "-" or nothing.
const char* MatchRepeated(TPatternMatch& m, const char* s, const char* p, const char* end,
                          const char*& next) {
    const bool here = ClassMatchesAt(m, s, p, end);
    switch (*end) {
        case '?':
            if (here) {
                if (const char* matched = Match(m, s + 1, end + 1)) return matched;
            }
            next = end + 1;
            return s;
        case '*': return MatchLongest(m, s, p, end);
        case '+': return here ? MatchLongest(m, s + 1, p, end) : nullptr;
        case '-': return MatchShortest(m, s, p, end);
        default:
            next = end;
            return here ? s + 1 : nullptr;
    }
}

// The items from p on, matched from s; the items that end a match return it, the others go
// on with the next item in this same frame.
const char* MatchHere(TPatternMatch& m, const char* s, const char* p) {
    for (;;) {
        CountStep(m);
        switch (*p) {
            case '\0': return s;
            case '(':
                if (p[1] == ')') return OpenCapture(m, s, p + 2, kPositionCapture);
                return OpenCapture(m, s, p + 1, kOpenCapture);
            case ')': return CloseCapture(m, s, p + 1);
            case '$':
                if (p[1] == '\0') return s == m.subjectEnd ? s : nullptr;
                break;
            case kEscape:
                if (p[1] == 'b') {
                    s = MatchBalanced(m, s, p + 2);
                    if (!s) return nullptr;
                    p += 4;
                    continue;
                }
                if (p[1] == 'f') {
                    p += 2;
                    if (*p != '[') luaL_error(m.L, "missing '[' after '%%f' in pattern");
                    const char* end = ClassEnd(m, p);
                    if (!AtFrontier(m, s, p, end)) return nullptr;
                    p = end;
                    continue;
                }
                if (std::isdigit(Byte(p[1]))) {
                    s = MatchEarlierCapture(m, s, Byte(p[1]));
                    if (!s) return nullptr;
                    p += 2;
                    continue;
                }
                break;
            default: break;
        }
        const char* next = nullptr;
        const char* matched = MatchRepeated(m, s, p, ClassEnd(m, p), next);
        if (!next || !matched) return matched;
        s = matched;
        p = next;
    }
}

const char* Match(TPatternMatch& m, const char* s, const char* p) {
    if (++m.depth > kMaxDepth) luaL_error(m.L, "pattern too complex (nested too deeply)");
    const char* matched = MatchHere(m, s, p);
    --m.depth;
    return matched;
}

}  // namespace

void BeginPatternMatch(TPatternMatch& match, lua_State* L, const char* subject, size_t length) {
    match.L = L;
    match.subject = subject;
    match.subjectEnd = subject + length;
    match.depth = 0;
    match.steps = 0;
    match.captureCount = 0;
}

const char* MatchPatternAt(TPatternMatch& match, const char* at, const char* pattern) {
    match.captureCount = 0;
    return Match(match, at, pattern);
}

void PushPatternCapture(TPatternMatch& match, int index, const char* start, const char* end) {
    if (index >= match.captureCount) {
        if (index != 0) luaL_error(match.L, "invalid capture index");
        lua_pushlstring(match.L, start, static_cast<size_t>(end - start));
        return;
    }
    const TPatternCapture& capture = match.captures[index];
    if (capture.length == kOpenCapture) luaL_error(match.L, "unfinished capture");
    if (capture.length == kPositionCapture) {
        lua_pushinteger(match.L, capture.start - match.subject + 1);
    } else {
        lua_pushlstring(match.L, capture.start, static_cast<size_t>(capture.length));
    }
}

int PushPatternCaptures(TPatternMatch& match, const char* start, const char* end) {
    const int count = match.captureCount == 0 && start ? 1 : match.captureCount;
    luaL_checkstack(match.L, count, "too many captures");
    for (int i = 0; i < count; ++i) PushPatternCapture(match, i, start, end);
    return count;
}
