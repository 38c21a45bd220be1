/*
 * Compares the string and table functions, unpack and select of the sandboxed Lua state with those
 * of a plain Lua 5.1 state. An expression is run under pcall in both, its results or its error are
 * turned into one line of text, and the two lines must be equal. The helper chunk that builds that
 * line has to be loaded into a state before anything is compared there. Inputs that plain Lua
 * cannot handle are checked against written-out results instead, in the sandbox alone.
 */
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <lua.hpp>

#include "script/script_fixture.h"

namespace {

// Shows what an expression gives: each value as type:text, or the error.
constexpr const char* kShow = R"(
    function __show(ok, ...)
        local parts = {ok and 'ok' or 'error'}
        for i = 1, select('#', ...) do
            local value = (select(i, ...))
            parts[#parts + 1] = type(value) .. ':' .. tostring(value)
        end
        return table.concat(parts, ' ')
    end
)";

// An expression should give plain values: tostring of a table or function contains its address,
// which differs between two states.
std::string Show(lua_State* L, const std::string& expression) {
    const std::string chunk = "return __show(pcall(function() return " + expression + " end))";
    // This text is the same in both states, so a row that is not valid Lua compares equal without
    // testing anything. New rows need to compile.
    if (luaL_dostring(L, chunk.c_str()) != 0) return "chunk failed: " + expression;
    // Copied before the pop, because Lua may free the string once it is off the stack.
    std::string shown = lua_tostring(L, -1);
    lua_pop(L, 1);
    return shown;
}

// The sandbox's functions against Lua 5.1's own, which stay the reference wherever they do
// not crash or hang.
class BoundedLibrariesTest : public testing::Test {
protected:
    void SetUp() override {
        reference = luaL_newstate();
        luaL_openlibs(reference);
        ASSERT_EQ(luaL_dostring(reference, kShow), 0);
        // The sandbox gets the same helper, so a difference in the text can come only from the
        // functions under test.
        ASSERT_EQ(luaL_dostring(lua.L(), kShow), 0);
    }
    void TearDown() override { lua_close(reference); }

    // Errors have to agree to the letter. The chunk's text is identical in both states, so even
    // the position that Lua puts before a message is the same.
    void ExpectAsLua(const std::string& expression) {
        EXPECT_EQ(Show(lua.L(), expression), Show(reference, expression)) << expression;
    }

    lua_State* reference = nullptr;
    TScriptFixture lua;
};

TEST_F(BoundedLibrariesTest, PatternFunctionsGiveWhatLuasOwnGive) {
    // The rows cover start positions outside the subject, plain searches, captures, malformed
    // patterns and the kinds of replacement. Lua 5.1 moves a start past the end back to the end,
    // so find('abc', '', 4) and find('abc', '', 5) both give 4 and 3. gsub('aaa', 'a*', '-') gives
    // "--" and 2 there, since the empty match at the end counts as well.
    const char* const calls[] = {
        "string.find('hello world', 'o w')", "string.find('hello', 'l+')",
        "string.find('hello', '', 10)", "string.find('hello', '', -10)",
        "string.find('hello', 'l', -2)", "string.find('a.b', '.', 1, true)",
        "string.find('abc', 'b', 0)", "string.find('abc', '^b')", "string.find('abc', '^a')",
        "string.find('abc', '', 4)", "string.find('abc', '', 5)", "string.find('abc', 'c', 100)",
        "string.find('abc', '()b()')", "string.find('a+b', '+', 1, true)",
        "string.find('a\\0b', 'a\\0b', 1, true)", "string.find('a\\0b', '%z')",
        "string.match('  x y  ', '^%s*(.-)%s*$')", "string.match('a]b', '[]]')",
        "string.match('a^b', '[%^]')", "string.match('a-b', '[a-]')",
        "string.match('a-b', '[^a-]')", "string.match('ABc', '%u+')",
        "string.match('x = 10', '(%w+)%s*=%s*(%w+)')", "string.match('THE (quick) fox', '%((%a+)%)')",
        "string.match('f(a(b)c)d', '%b()')", "string.match('THE quick', '%f[%a]%a+', 2)",
        "string.match('hello hello', '(h%a+) %1')", "string.match('abc', 'a$b')",
        "string.match('abc$', 'c$')", "string.match('x', 'x?x?x')", "string.match('aaab', 'a-b')",
        "string.match('aaab', '.-b')", "string.match('a1_ ', '[%w_]+')",
        "string.match('12ab!', '%x+')", "string.match('a.b', '%.')", "string.match('ab', '%A')",
        "string.match('key=val', '(%a+)=()')", "string.match('x', '[%a%d]')",
        "string.match(' \\t\\n', '%s+')", "string.match('abc', '.-')",
        "string.match('abc', 'b*')", "string.match('bbc', 'b*')", "string.match('[x]', '%[(.)%]')",
        "string.match('abc', '%')", "string.match('abc', '[a')", "string.match('abc', '(()')",
        "string.match('abc', '%b')", "string.match('abc', '%fx')", "string.match('abc', 'a)')",
        "string.match('abc', '(a')", "string.match('abc', '%1')", "string.match('abc', '(a)%2')",
        "string.match('abc', '%0')", "string.match(12345, 3)",
        "string.gsub('hello world', 'o', '0')", "string.gsub('hello world', '(%w+)', '<%1>')",
        "string.gsub('hello', '', '-')", "string.gsub('abc', '%w', '%0%0')",
        "string.gsub('abc', 'b', '%')", "string.gsub('abc', 'b', '%%')",
        "string.gsub('abc', 'b', '%2')", "string.gsub('hello world', '%w+', {hello = 'HI'})",
        "string.gsub('hello world', '%w+', function(w) return w:upper() end)",
        "string.gsub('abc', 'b', function() return false end)",
        "string.gsub('abc', 'b', function() return {} end)", "string.gsub('abc', '.', 'x', 2)",
        "string.gsub('abc', '^.', 'x')", "string.gsub('abc', '.', 'x', 0)",
        "string.gsub('abc', '.', 'x', -1)", "string.gsub('abc', 'b', 5)",
        "string.gsub('x', 'x', true)", "string.gsub('aaa', 'a*', '-')",
        "string.gsub('abc def', '%f[%w]', '|')", "string.gsub('abc', '(b)', {b = 7})",
        "string.gsub('a,b', '(%a)', '%1%1', 1.9)",
    };
    for (const char* call : calls) ExpectAsLua(call);
}

TEST_F(BoundedLibrariesTest, GmatchGivesWhatLuasOwnGives) {
    // In Lua 5.1's gmatch a leading ^ is no anchor but a plain character, so "^a" is found twice
    // in "^a^a".
    const char* const loops[][2] = {
        {"one two  three", "%a+"}, {"k=v, a=b", "(%w+)=(%w+)"}, {"abc", ""}, {"abc", "x*"},
        {"^a^a", "^a"}, {"abc", "()"}, {"a1b22c333", "%d+"}, {"", ".*"},
    };
    for (const auto& [subject, pattern] : loops) {
        // The matches are joined into one string inside Lua, as a returned table would show its
        // address. A pattern with fewer than two captures gives nil for b: "one/nil".
        ExpectAsLua(std::string("(function() local r = {} for a, b in string.gmatch('") + subject +
                    "', '" + pattern +
                    "') do r[#r + 1] = tostring(a) .. '/' .. tostring(b) end "
                    "return table.concat(r, ',') end)()");
    }
}

// Subjects and patterns made of the pieces patterns are made of, malformed ones too.
TEST_F(BoundedLibrariesTest, RandomPatternsMatchAsWithLuasOwn) {
    const char* const pieces[] = {"a", "b", ".", "%a", "%d", "[ab]", "[^a]", "*", "+", "-",
                                  "?", "(", ")", "()", "%1", "^", "$", "%b()", "%f[a]",
                                  "[]]", "%", "[a-c]", "%s"};
    const char subjectCharacters[] = "ab(). 1";
    // The standard fixes mt19937's output for a given seed, and taking the remainder avoids the
    // distributions, whose results differ between libraries. The same 1500 cases thus run
    // everywhere, and a failure can be repeated.
    std::mt19937 random(59);
    for (int round = 0; round < 1500; ++round) {
        std::string pattern;
        for (int i = int(random() % 6) + 1; i > 0; --i) pattern += pieces[random() % std::size(pieces)];
        std::string subject;
        // Zero to nine characters, so empty subjects occur too; a pattern has at least one piece.
        for (int i = int(random() % 10); i > 0; --i) {
            // sizeof counts the terminating zero; without the - 1 it could end up in a subject and
            // cut the chunk short.
            subject += subjectCharacters[random() % (sizeof subjectCharacters - 1)];
        }
        // Neither list contains a quote or a backslash, so the text can stand between single
        // quotes unescaped. A piece added with either would need escaping.
        const std::string arguments = "'" + subject + "', '" + pattern + "'";
        ExpectAsLua("string.find(" + arguments + ")");
        ExpectAsLua("string.match(" + arguments + ", 2)");
        // The angle brackets make every match visible, empty ones included, which a bare %0 would
        // hide.
        ExpectAsLua("string.gsub(" + arguments + ", '<%0>')");
    }
}

// Nils at the end count as results: unpack({1, 2, 3}, 2, 5) gives 2, 3, nil, nil, and the helper
// shows all four because it goes by select('#'). A number as separator is taken as text, so
// table.concat({1, 2}, 3) is "132".
TEST_F(BoundedLibrariesTest, RepAndTheListFunctionsGiveWhatLuasOwnGive) {
    const char* const calls[] = {
        "string.rep('ab', 3)", "string.rep('', 5)", "string.rep('x', 0)", "string.rep('x', -1)",
        "string.rep('x', 2.7)", "('xy'):rep(2)", "string.rep('x')",
        "unpack({1, 2, 3})", "unpack({1, 2, 3}, 2)", "unpack({1, 2, 3}, 2, 5)",
        "unpack({1, 2, 3}, -1, 1)", "unpack({}, 1, 0)", "unpack('x')",
        "select('#')", "select('#', 1, nil)", "select(2, 'a', 'b', 'c')", "select(-1, 'a', 'b')",
        "select(-3, 'a', 'b')", "select(0, 'a')", "select(5, 'a')", "select('x')",
        "(function() local t = {1, 2, 3} table.insert(t, 1, 0) return table.concat(t, ',') end)()",
        "(function() local t = {1, 2} table.insert(t, 'x') return table.concat(t, ',') end)()",
        "(function() local t = {1, 2} table.insert(t, 3, 'x') return table.concat(t, ',') end)()",
        "(function() local t = {1} table.insert(t, 5, 'x') return t[5], #t end)()",
        "table.insert({}, 1, 2, 3)", "table.insert({})", "table.insert(1, 2)",
        "table.concat({1, 2, 3}, ', ')", "table.concat({1, 2, 3}, ',', 2)",
        "table.concat({1, 2, 3}, ',', 2, 3)", "table.concat({1, 2, 3}, ',', 3, 2)",
        "table.concat({1, {}, 3})", "table.concat({'a', 1.5})", "table.concat({}, 'x')",
        "table.concat({1, 2}, 3)",
    };
    for (const char* call : calls) ExpectAsLua(call);
}

// Patterns that backtrack over every position of a long subject, as a trim or a lazy
// search does, take the product of the lengths in steps, and still finish in a fraction of
// a second in Lua 5.1's own: ours give what those give.
TEST_F(BoundedLibrariesTest, BacktrackingOverLongSubjectsGivesWhatLuasOwnGives) {
    lua.Run("blanks = (' '):rep(5000) "
            "padded = blanks .. 'word  in the middle' .. blanks "
            "trailing = 'text' .. blanks .. 'x' .. blanks");
    // Must stay the same text as the chunk above, or the two states would search different
    // subjects.
    luaL_dostring(reference, "blanks = (' '):rep(5000) "
                             "padded = blanks .. 'word  in the middle' .. blanks "
                             "trailing = 'text' .. blanks .. 'x' .. blanks");
    // For '%s+$' on trailing, a match is tried from each of the 5000 blanks before the x. It runs
    // up to the x and then gives back one blank at a time, which makes 5000 + 4999 + ... + 1,
    // about 12.5 million, tests for the end. Just the last run of blanks is removed, leaving 4 +
    // 5000 + 1 = 5005 characters and a count of 1.
    const char* const calls[] = {
        "padded:match('^%s*(.-)%s*$')",
        "#blanks:match('^%s*(.-)%s*$')",
        "#trailing:gsub('%s+$', '')",
        "select(2, trailing:gsub('%s+$', ''))",
        "#(blanks .. 'x'):gsub('%s+$', '')",
        "('a'):rep(3000):find('a.-b')",
        "(('<'):rep(2000) .. 'x'):find('<.->')",
        "(('<'):rep(2000) .. '>'):find('<.->')",
        "('a'):rep(20000):find('.-b')",
    };
    for (const char* call : calls) ExpectAsLua(call);
}

// Lua 5.1's quicksort, step for step: the same order for every comparator, also one that is
// no order or gives random answers, and the same errors.
TEST_F(BoundedLibrariesTest, SortGivesWhatLuasOwnGives) {
    // The generators are seeded, so both states build the same lists. The values lie between 0 and
    // 96, which gives long lists many ties. coin's answer depends on how often it has been called,
    // so equal output needs the same number of comparisons in the same sequence.
    constexpr const char* kSorts = R"(
        function sorted(list, compare)
            table.sort(list, compare)
            local parts = {}
            for i = 1, #list do parts[i] = tostring(list[i]) end
            return table.concat(parts, ',')
        end
        function shuffled(n, seed)
            local list, x = {}, seed
            for i = 1, n do x = (x * 1103515245 + 12345) % 2147483648 list[i] = x % 97 end
            return list
        end
        function coin(seed)
            local x = seed
            return function() x = (x * 1103515245 + 12345) % 2147483648 return x % 3 == 0 end
        end
    )";
    ASSERT_EQ(luaL_dostring(reference, kSorts), 0);
    lua.Run(kSorts);
    // Comparing by a % 10 makes 13 and 23 tie while they still print differently, so the output
    // shows which steps the sort took. A comparator that says true every time makes Lua 5.1 raise
    // "invalid order function for sorting", and that error has to match too.
    const char* const calls[] = {
        "sorted({})", "sorted({1})", "sorted({2, 1})", "sorted({3, 1, 2})",
        "sorted(shuffled(500, 7))", "sorted(shuffled(500, 8), function(a, b) return a > b end)",
        "sorted({'pear', 'apple', 'fig', 'Apple', ''})",
        "sorted(shuffled(300, 9), function(a, b) return a % 10 < b % 10 end)",
        "sorted(shuffled(200, 3), function(a, b) return a <= b end)",
        "sorted(shuffled(200, 4), function() return true end)",
        "sorted(shuffled(200, 5), function() return false end)",
        "sorted(shuffled(200, 6), coin(1))", "sorted(shuffled(1000, 2), coin(2))",
        "sorted(shuffled(50, 1), function(a, b) return a == 13 end)",
        "sorted(shuffled(5000, 11), rawequal)",
        "sorted({3, 'x', 1})", "sorted({3, nil, 1})", "sorted({{}, {}})",
        "sorted({3, 2, 1}, function(a, b) error('no order') end)",
        "sorted({1, 2}, 'up')", "table.sort('list')", "table.sort()",
        "sorted(setmetatable({}, {__index = function(_, i) return -i end}))",
    };
    for (const char* call : calls) ExpectAsLua(call);
}

// The comparison is made inside each state, so only its boolean is compared between them.
TEST_F(BoundedLibrariesTest, GfindIsGmatch) { ExpectAsLua("string.gfind == string.gmatch"); }

// Where Lua's own crash, hang or wrap around, ours give a result or an error at once.
TEST_F(BoundedLibrariesTest, TheLimitsGiveAResultOrAnErrorAtOnce) {
    // Each row gives part of the expected text. Each a? in a pattern nests the matcher one level
    // deeper, which is what the first three rows exceed. The rows around 2^31 show that indexes
    // are not cut to 32 bits: unpack({}, 2^31, 2^31 + 2) covers three positions and gives three
    // nils. A start of -2^63 is moved to the first character, so 'b' is found at 2, while 2^63
    // lies past the end and finds nothing.
    const std::pair<const char*, const char*> cases[] = {
        {"string.find(('a'):rep(1e6), ('a?'):rep(1e6))", "pattern too complex (nested too deeply)"},
        {"string.gsub(('a'):rep(1e5), ('a?'):rep(1e5), '')", "pattern too complex (nested too deeply)"},
        {"string.gfind(('a'):rep(1e4), ('a?'):rep(1e4))()", "pattern too complex (nested too deeply)"},
        {"#string.rep('', 2^31 - 1)", "ok number:0"},
        {"string.rep('x', 2^40)", "error string:not enough memory"},
        {"string.rep('xy', 2^62)", "error string:not enough memory"},
        {"string.rep('x', 1/0)", "error string:not enough memory"},
        {"string.rep('x', 0/0)", "ok string:"},
        {"unpack({}, -2^31, 2^31 - 1)", "too many results to unpack"},
        {"select('#', unpack({}, 2^31, 2^31 + 2))", "ok number:3"},
        {"select('#', select(2^31, 1, 2))", "ok number:0"},
        {"select(-2^31, 1)", "index out of range"},
        {"(function() local t = {} table.insert(t, 2^31, 1) return t[2^31], #t end)()",
         "ok number:1 number:0"},
        {"table.insert({}, -2^31, 1)", "position out of bounds"},
        {"table.concat({}, '', 2^31 - 1, 2^31)", "invalid value (nil) at index 2147483647"},
        {"table.concat({[2^31] = 'a', [2^31 + 1] = 'b'}, ',', 2^31, 2^31 + 1)", "ok string:a,b"},
        {"string.find('abc', 'b', -2^63)", "ok number:2 number:2"},
        {"string.find('abc', 'b', 2^63)", "ok nil:nil"},
    };
    for (const auto& [call, result] : cases) {
        const std::string shown = Show(lua.L(), call);
        // A substring search and not equality, because error messages come with a position in
        // front.
        EXPECT_NE(shown.find(result), std::string::npos) << call << ": " << shown;
    }
}

}  // namespace
