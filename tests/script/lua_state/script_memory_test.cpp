#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "script/script_fixture.h"

namespace {

bool HasLineWith(const std::vector<std::string>& lines, const std::string& part) {
    for (const std::string& line : lines) {
        if (line.find(part) != std::string::npos) return true;
    }
    return false;
}

// Greedy scripts in a state whose cap lies a few megabytes above what it holds: each fails
// with Lua's memory error, logged, and the next script runs in the room its garbage left.
TEST(ScriptMemoryTest, AGreedyScriptFailsInLuaAndTheNextOneRuns) {
    TScriptFixture lua;
    const double heldKilobytes = std::stod(lua.Eval("collectgarbage('count')"));
    SetScriptMemoryCap(size_t(heldKilobytes * 1024) + 4 * 1024 * 1024);
    const char* const greedy[] = {
        "local t = {} for i = 1, 1e8 do t[i] = {} end",
        "local t = {} for i = 1, 1e8 do t[#t + 1] = tostring(i) end",
        "local s = 'x' while true do s = s .. s end",
        "local s = string.rep('x', 2^24)",
        "local s = ('x'):rep(2^21):rep(4)",
        "local t = {} for i = 1, 1e8 do t['k' .. i] = i end",
    };
    for (const char* script : greedy) {
        SCOPED_TRACE(script);
        const std::vector<std::string> lines = lua.Run(script);
        EXPECT_TRUE(HasLineWith(lines, "Failed to run string in Lua: not enough memory"))
            << testing::PrintToString(lines);
        EXPECT_EQ(lua.Eval("#string.rep('ab', 1000)"), "2000");
    }
}

}  // namespace
