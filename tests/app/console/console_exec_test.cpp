#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/console/console_fixture.h"
#include "script/lua_state/scripting.h"

namespace {

using TLines = std::vector<std::string>;

// EXEC in the game's real Lua state.
class ConsoleExecTest : public TConsoleFixture, public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(StartConsole());
        InitScripting(&m_game.Game(), "");
    }
    void TearDown() override { ShutdownScripting(); }
};

TEST_F(ConsoleExecTest, AGoodChunkRunsAndABadOneGivesLuasMessage) {
    RunLine("SET CONSOLETEXTWRAP OFF");
    EXPECT_EQ(RunLine("EXEC x = 1"), TLines{"Success Executing Script"});
    const TLines failed = RunLine("EXEC x = = 1");
    ASSERT_EQ(failed.size(), 1u);
    EXPECT_TRUE(failed[0].starts_with("Script Execution Failed:")) << failed[0];
    EXPECT_NE(failed[0].find("unexpected symbol"), std::string::npos) << failed[0];
    // The state stays usable, its stack as it was, and the first chunk's global is kept.
    lua_State* L = GetLuaState();
    const int top = lua_gettop(L);
    EXPECT_EQ(RunLine("EXEC assert(x == 1)"), TLines{"Success Executing Script"});
    EXPECT_EQ(RunLine("EXEC error(\"stop\")").at(0), "Script Execution Failed:[string \"error(\"stop\")\"]:1: stop");
    EXPECT_EQ(lua_gettop(L), top);
}

// Text crosses into Lua as UTF-8, untouched.
TEST_F(ConsoleExecTest, TextReachesLuaAsUtf8) {
    EXPECT_EQ(RunLine("EXEC s = \"Käse\""), TLines{"Success Executing Script"});
    lua_State* L = GetLuaState();
    lua_getglobal(L, "s");
    EXPECT_EQ(std::string(lua_tostring(L, -1)), "K\xC3\xA4se");
    lua_pop(L, 1);
}

}  // namespace
