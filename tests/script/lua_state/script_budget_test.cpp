#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/quit_request.h"
#include "script/script_fixture.h"
#include "support/ticking_clock.h"

namespace {

using TLines = std::vector<std::string>;

bool HasLineWith(const TLines& lines, const std::string& part) {
    for (const std::string& line : lines) {
        if (line.find(part) != std::string::npos) return true;
    }
    return false;
}

// Scripts that never end on their own: plain loops, loops of commands, methods and library
// calls, and scripts that catch the error that stops them or run where Lua turns hooks off.
const char* const kHangs[] = {
    "while true do end",
    "repeat until false",
    "for i = 1, 1e300 do end",
    "local function again() return again() end again()",
    "while true do getTime() end",
    "while true do game:getName() end",
    "while true do string.rep('', 2^31 - 1) end",
    "while true do pcall(string.find, ('a'):rep(40), ('a*'):rep(40) .. 'b') end",
    "while true do string.gsub(('x'):rep(100), '.', function() end) end",
    "while true do pcall(function() while true do end end) end",
    "while 1 do xpcall(function() while 1 do end end, function() while 1 do end end) end",
    "while true do coroutine.resume(coroutine.create(function() while true do end end)) end",
    "coroutine.wrap(function() while true do end end)()",
    "local t = setmetatable({}, {__index = function() while true do end end}) local x = t.y",
    "while true do load(function() while true do end end) end",
};

// Every clock read moves time on by a tenth of a second, so the budget runs out in fifty
// looks at the clock.
constexpr int64_t kClockStep = 100'000;

class ScriptBudgetTest : public testing::Test {
protected:
    TTickingClock clock{kClockStep};
    TScriptFixture lua;
};

TEST_F(ScriptBudgetTest, AScriptPastItsBudgetIsStoppedWithItsNameAndTheNextOneRuns) {
    for (const char* hang : kHangs) {
        SCOPED_TRACE(hang);
        lua.ClearLog();
        RunLuaString(hang, "Definition script \"Endless\"");
        EXPECT_TRUE(HasLineWith(
            lua.Log(), "Definition script \"Endless\" ran for more than 5 s and was stopped"))
            << testing::PrintToString(lua.Log());
        EXPECT_EQ(lua.Eval("1 + 1"), "2");
    }
}

// A stopped script's own handlers run no further: the outer pcall gives the error back, and
// the script after the stop sees the budget of its own.
TEST_F(ScriptBudgetTest, TheStopCannotBeCaughtAndTheNextScriptHasAFullBudget) {
    lua.Run("caught = 0 while true do if not pcall(function() while true do end end) then "
            "caught = caught + 1 end end");
    EXPECT_EQ(lua.Eval("caught"), "0");
    lua.Run("count = 0 for i = 1, 5000 do count = count + 1 end");
    EXPECT_EQ(lua.Eval("count"), "5000");
}

// One call of a library function that loops in C, where the budget's hook never fires: a
// sort by a comparator of C, a load from a reader of C, a pattern that backtracks without
// end. Each one is stopped inside the call, which the script's next statement shows.
TEST(ScriptBudgetCallTest, ALongCallOfCIsStoppedInsideTheCall) {
    const char* const calls[] = {
        "table.sort(list, rawequal)",
        "table.sort(list)",
        "load(os.time)",
        "string.find(('a'):rep(40), ('a*'):rep(40) .. 'b')",
        "string.match(('a'):rep(30), ('(a-)'):rep(30) .. 'b')",
        "string.gsub(('a'):rep(30), ('a-'):rep(30) .. 'b', '')",
    };
    TScriptFixture lua;
    lua.Run("list = {} for i = 1, 100000 do list[i] = (i * 7919) % 100003 end");
    for (const char* call : calls) {
        SCOPED_TRACE(call);
        lua.ClearLog();
        {
            TTickingClock clock(kClockStep);
            RunLuaString(std::string("pcall(function() return ") + call + " end) returned = true",
                         "Definition script \"Endless\"");
        }
        EXPECT_TRUE(HasLineWith(
            lua.Log(), "Definition script \"Endless\" ran for more than 5 s and was stopped"))
            << testing::PrintToString(lua.Log());
        EXPECT_EQ(lua.Eval("returned"), "nil");
    }
}

// In a process of its own, as the request stays raised: the window's poll raises it while
// the script runs, and the hook stops the script at once, well before its budget. No script
// starts after it.
void QuitDuring(const char* hang) {
    TTickingClock clock(kClockStep);
    TScriptFixture lua;
    QuitRequest::SetPoll([] { QuitRequest::Raise(); });
    RunLuaString(hang, "The script of action \"Endless\"");
    const TLines stopped = lua.Log();
    lua.ClearLog();
    RunLuaString("ranAfterTheQuit = true");
    lua_getglobal(lua.L(), "ranAfterTheQuit");
    const bool ok =
        HasLineWith(stopped,
                    "The script of action \"Endless\" was stopped because the player is "
                    "quitting") &&
        !HasLineWith(stopped, "ran for more than") && lua_isnil(lua.L(), -1) &&
        lua.Log().empty();
    if (!ok) std::fprintf(stderr, "%s\n", testing::PrintToString(stopped).c_str());
    std::_Exit(ok ? 0 : 1);
}

TEST(ScriptQuitTest, AQuitRequestStopsEveryHangAtOnce) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    for (const char* hang : kHangs) {
        SCOPED_TRACE(hang);
        EXPECT_EXIT(QuitDuring(hang), testing::ExitedWithCode(0), "");
    }
}

}  // namespace
