/*
 * Runs Lua scripts stored in a game project and reads their effects back from Lua globals. The
 * fixture brings up the Lua state and then the game, and tests add an action with script parts,
 * start it and call Update once. The tests of endless scripts also put a clock and a log capture
 * in place before the script runs, then look for the message in the captured lines.
 */
#include <gtest/gtest.h>

#include <string>

#include <lua.hpp>

#include "app/loaded_game.h"
#include "model/core/value_kind.h"
#include "model/schema/game_schema_names.h"
#include "scene/actions/running_actions.h"
#include "script/lua_state/scripting.h"
#include "support/database_text.h"
#include "support/log_capture.h"
#include "support/ticking_clock.h"

namespace {

constexpr int kExecuteScriptString = 138;

bool Logged(const TLogCapture& log, const std::string& part) {
    for (const std::string& line : log.Lines()) {
        if (line.find(part) != std::string::npos) return true;
    }
    return false;
}

// The fixture game with the Lua state of the run, as the start-up makes it before the game
// is initialised.
class GameControlScriptsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_game.Load());
        // Must come before InitGame, which runs the definition scripts in this Lua state; they
        // define twice, which the tests call.
        InitScripting(&m_game.Game(), "");
        ASSERT_TRUE(m_game.Control().InitGame(m_game.Reader(), ""));
    }
    void TearDown() override {
        DeleteRunningActions();
        ShutdownScripting();
    }

    // lua_tostring gives null for whatever is neither string nor number, so a boolean or a table
    // also reads as "nil" here. The text is copied before the pop, since Lua may free the string
    // once it is off the stack.
    std::string Global(const char* name) {
        lua_getglobal(GetLuaState(), name);
        const char* text = lua_tostring(GetLuaState(), -1);
        std::string value = text ? text : "nil";
        lua_pop(GetLuaState(), 1);
        return value;
    }

    TLoadedGame m_game;
};

TEST_F(GameControlScriptsTest, TheDefinitionScriptsRunWhenTheGameIsInitialised) {
    RunLuaString("doubled = twice(21)");
    EXPECT_EQ(Global("doubled"), "42");
}

TEST_F(GameControlScriptsTest, AScriptPartRunsWithItsActiveActionAsCurrentAction) {
    TQuorvellanObject action;
    m_game.Game().CreateObject(action, eActions, m_game.GameObject(), GameActions);
    action.SetName("Scripted");
    TQuorvellanObject part;
    m_game.Game().CreateObject(part, eActionParts, action, ActionActionParts);
    part.SetInt(ActionPartCommand, kExecuteScriptString, eWriteQuiet);
    // The break tag between the two statements is no valid Lua, so both globals are set only if it
    // is turned into a separator before the script runs.
    part.SetString(ActionPartString,
                   "ranFor = currentAction:getLink(VActionSavedObject):getName()<br/>"
                   "ranWith = twice(2)",
                   eWriteQuiet);
    StartAction(action);
    m_game.Control().Update();
    EXPECT_EQ(Global("ranFor"), "Scripted");
    EXPECT_EQ(Global("ranWith"), "4");
    // Run outside an action part, so it shows that currentAction was reset after the part ended.
    RunLuaString("afterwards = tostring(currentAction)");
    EXPECT_EQ(Global("afterwards"), "---Empty---");
}

// A script part that never ends is stopped once the budget is over, with a line naming its
// action, and the action goes on with its next part.
TEST_F(GameControlScriptsTest, AScriptPartPastTheBudgetIsStoppedAndTheNextPartRuns) {
    TQuorvellanObject action;
    m_game.Game().CreateObject(action, eActions, m_game.GameObject(), GameActions);
    action.SetName("Endless");
    for (const char* script : {"while true do end", "after = 'ran'"}) {
        TQuorvellanObject part;
        m_game.Game().CreateObject(part, eActionParts, action, ActionActionParts);
        part.SetInt(ActionPartCommand, kExecuteScriptString, eWriteQuiet);
        part.SetString(ActionPartString, script, eWriteQuiet);
    }
    TTickingClock clock(100'000);
    TLogCapture log(eLogError);
    StartAction(action);
    // This single call both stops the endless part and runs the next; otherwise "after" would read
    // "nil".
    m_game.Control().Update();
    EXPECT_TRUE(Logged(log, "The script of action \"Endless\" ran for more than 5 s and was stopped"))
        << testing::PrintToString(log.Lines());
    EXPECT_EQ(Global("after"), "ran");
}

// A definition script that never ends is stopped with its name, and the game's start goes on.
TEST(GameDefinitionScriptTest, ADefinitionScriptPastTheBudgetIsStoppedAndTheGameStarts) {
    TLoadedGame game;
    // The loop goes ahead of the function, with its tag escaped because it sits in an XML
    // attribute. Load reads the project, so the change has to be written first.
    game.WriteProject(Replaced(FixtureGame::Xml(), "ScriptScript=\"function twice",
                               "ScriptScript=\"while true do end&lt;br/&gt;function twice"));
    ASSERT_TRUE(game.Load());
    InitScripting(&game.Game(), "");
    TTickingClock clock(100'000);
    TLogCapture log(eLogError);
    EXPECT_TRUE(game.Control().InitGame(game.Reader(), ""));
    EXPECT_TRUE(Logged(log, "Definition script \"Definitions\" ran for more than 5 s and was stopped"))
        << testing::PrintToString(log.Lines());
    ShutdownScripting();
}

}  // namespace
