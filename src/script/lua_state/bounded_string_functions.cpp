#include "script/lua_state/bounded_string_functions.h"

#include <cstring>
#include <limits>

#include "script/lua_state/bounded_arguments.h"
#include "script/lua_state/pattern_matcher.h"

// string.rep and the pattern functions. Nothing here has a destructor: every Lua call can
// raise.

namespace {

// Larger than any memory: a result of this size fails as Lua's memory error.
constexpr size_t kUnreachableSize = std::numeric_limits<size_t>::max() / 2;

// string.rep(s, n): the whole result is one block, so that one beyond the state's memory
// fails at once as a memory error, and an empty one costs nothing.
int Rep(lua_State* L) {
    size_t length = 0;
    const char* piece = luaL_checklstring(L, 1, &length);
    const int64_t count = CheckPosition(L, 2);
    if (length == 0 || count <= 0) {
        lua_pushliteral(L, "");
        return 1;
    }
    const size_t times = static_cast<size_t>(count);
    const size_t total = length > kUnreachableSize / times ? kUnreachableSize : length * times;
    auto* result = static_cast<char*>(lua_newuserdata(L, total));
    std::memcpy(result, piece, length);
    for (size_t filled = length; filled < total;) {
        const size_t copied = std::min(filled, total - filled);
        std::memcpy(result + filled, result, copied);
        filled += copied;
    }
    lua_pushlstring(L, result, total);
    return 1;
}

// The zero-based start of a search: a negative position counts from the end, and the start
// is held inside the subject.
size_t StartOf(lua_State* L, int index, size_t length) {
    int64_t position = OptPosition(L, index, 1);
    const auto size = static_cast<int64_t>(length);
    if (position < 0) position += size + 1;
    return static_cast<size_t>(std::clamp<int64_t>(position - 1, 0, size));
}

bool HasSpecialCharacters(const char* pattern) {
    return std::strpbrk(pattern, "^$*+?.([%-") != nullptr;
}

// find without specials: memmem takes linear time, where a plain search can take the
// product of the lengths.
int FindPlain(lua_State* L, const char* subject, size_t length, size_t start,
              const char* pattern, size_t patternLength) {
    const void* found = memmem(subject + start, length - start, pattern, patternLength);
    if (!found) {
        lua_pushnil(L);
        return 1;
    }
    const ptrdiff_t at = static_cast<const char*>(found) - subject;
    lua_pushinteger(L, at + 1);
    lua_pushinteger(L, at + static_cast<ptrdiff_t>(patternLength));
    return 2;
}

int FindOrMatch(lua_State* L, bool find) {
    size_t length = 0;
    size_t patternLength = 0;
    const char* subject = luaL_checklstring(L, 1, &length);
    const char* pattern = luaL_checklstring(L, 2, &patternLength);
    const size_t start = StartOf(L, 3, length);
    if (find && (lua_toboolean(L, 4) || !HasSpecialCharacters(pattern))) {
        return FindPlain(L, subject, length, start, pattern, patternLength);
    }
    const bool anchored = *pattern == '^';
    if (anchored) ++pattern;
    TPatternMatch match;
    BeginPatternMatch(match, L, subject, length);
    for (const char* at = subject + start;; ++at) {
        if (const char* end = MatchPatternAt(match, at, pattern)) {
            if (!find) return PushPatternCaptures(match, at, end);
            lua_pushinteger(L, at - subject + 1);
            lua_pushinteger(L, end - subject);
            return 2 + PushPatternCaptures(match, nullptr, nullptr);
        }
        if (anchored || at == match.subjectEnd) break;
    }
    lua_pushnil(L);
    return 1;
}

int Find(lua_State* L) { return FindOrMatch(L, true); }

int Match(lua_State* L) { return FindOrMatch(L, false); }

// The iterator gmatch returns: the subject, the pattern and the zero-based position to go on
// from are its upvalues. A "^" is an ordinary character here.
int NextMatch(lua_State* L) {
    size_t length = 0;
    const char* subject = lua_tolstring(L, lua_upvalueindex(1), &length);
    const char* pattern = lua_tostring(L, lua_upvalueindex(2));
    const auto from = static_cast<size_t>(lua_tointeger(L, lua_upvalueindex(3)));
    TPatternMatch match;
    BeginPatternMatch(match, L, subject, length);
    for (const char* at = subject + from; at <= match.subjectEnd; ++at) {
        const char* end = MatchPatternAt(match, at, pattern);
        if (!end) continue;
        // An empty match moves on by one, or the next call would find it again.
        lua_pushinteger(L, (end - subject) + (end == at ? 1 : 0));
        lua_replace(L, lua_upvalueindex(3));
        return PushPatternCaptures(match, at, end);
    }
    return 0;
}

int GMatch(lua_State* L) {
    luaL_checkstring(L, 1);
    luaL_checkstring(L, 2);
    lua_settop(L, 2);
    lua_pushinteger(L, 0);
    lua_pushcclosure(L, NextMatch, 3);
    return 1;
}

// A replacement string: "%0" is the whole match, "%1" to "%9" the captures, "%" with any
// other character that character. Lua strings end in a zero byte, which a "%" at the very
// end adds, as Lua 5.1 does.
void AddReplacementText(TPatternMatch& match, luaL_Buffer& buffer, const char* start,
                        const char* end) {
    size_t length = 0;
    const char* text = lua_tolstring(match.L, 3, &length);
    for (size_t i = 0; i < length; ++i) {
        if (text[i] != '%') {
            luaL_addchar(&buffer, text[i]);
            continue;
        }
        const char next = text[++i];
        if (next == '0') {
            luaL_addlstring(&buffer, start, static_cast<size_t>(end - start));
        } else if (next >= '1' && next <= '9') {
            PushPatternCapture(match, next - '1', start, end);
            luaL_addvalue(&buffer);
        } else {
            luaL_addchar(&buffer, next);
        }
    }
}

// What replaces one match: the string's text, the function's result or the table's entry for
// the first capture; nil or false keeps the match.
void AddReplacement(TPatternMatch& match, luaL_Buffer& buffer, const char* start,
                    const char* end) {
    lua_State* L = match.L;
    switch (lua_type(L, 3)) {
        case LUA_TFUNCTION: {
            lua_pushvalue(L, 3);
            const int count = PushPatternCaptures(match, start, end);
            lua_call(L, count, 1);
            break;
        }
        case LUA_TTABLE:
            PushPatternCapture(match, 0, start, end);
            lua_gettable(L, 3);
            break;
        default: AddReplacementText(match, buffer, start, end); return;
    }
    if (!lua_toboolean(L, -1)) {
        lua_pop(L, 1);
        lua_pushlstring(L, start, static_cast<size_t>(end - start));
    } else if (!lua_isstring(L, -1)) {
        luaL_error(L, "invalid replacement value (a %s)", luaL_typename(L, -1));
    }
    luaL_addvalue(&buffer);
}

int GSub(lua_State* L) {
    size_t length = 0;
    const char* subject = luaL_checklstring(L, 1, &length);
    const char* pattern = luaL_checkstring(L, 2);
    const int replacement = lua_type(L, 3);
    luaL_argcheck(L,
                  replacement == LUA_TNUMBER || replacement == LUA_TSTRING ||
                      replacement == LUA_TFUNCTION || replacement == LUA_TTABLE,
                  3, "string/function/table expected");
    const int64_t most = OptPosition(L, 4, static_cast<int64_t>(length) + 1);
    const bool anchored = *pattern == '^';
    if (anchored) ++pattern;
    TPatternMatch match;
    BeginPatternMatch(match, L, subject, length);
    luaL_Buffer buffer;
    luaL_buffinit(L, &buffer);
    const char* at = subject;
    int64_t replaced = 0;
    while (replaced < most) {
        const char* end = MatchPatternAt(match, at, pattern);
        if (end) {
            ++replaced;
            AddReplacement(match, buffer, at, end);
        }
        if (end && end > at) {
            at = end;
        } else if (at < match.subjectEnd) {
            luaL_addchar(&buffer, *at++);
        } else {
            break;
        }
        if (anchored) break;
    }
    luaL_addlstring(&buffer, at, static_cast<size_t>(match.subjectEnd - at));
    luaL_pushresult(&buffer);
    lua_pushinteger(L, static_cast<lua_Integer>(replaced));
    return 2;
}

}  // namespace

void RegisterBoundedStringFunctions(lua_State* L) {
    lua_getglobal(L, LUA_STRLIBNAME);
    SetFunctionField(L, "rep", Rep);
    SetFunctionField(L, "find", Find);
    SetFunctionField(L, "match", Match);
    // gfind is Lua 5.1's old name of gmatch: the same function, so string.gfind ==
    // string.gmatch as there.
    lua_pushcfunction(L, GMatch);
    lua_pushvalue(L, -1);
    lua_setfield(L, -3, "gmatch");
    lua_setfield(L, -2, "gfind");
    SetFunctionField(L, "gsub", GSub);
    lua_pop(L, 1);
}
