#include <gtest/gtest.h>

#include <string>

#include <lua.hpp>

#include "app/loaded_game.h"
#include "model/core/value_kind.h"
#include "model/schema/game_schema_names.h"
#include "scene/actions/running_actions.h"
#include "script/lua_state/scripting.h"

namespace {

constexpr int kExecuteScriptString = 138;

// The fixture game with the Lua state of the run, as the start-up makes it before the game
// is initialised.
class GameControlScriptsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_game.Load());
        InitScripting(&m_game.Game(), "");
        ASSERT_TRUE(m_game.Control().InitGame(m_game.Reader(), ""));
    }
    void TearDown() override {
        DeleteRunningActions();
        ShutdownScripting();
    }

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
    part.SetString(ActionPartString,
                   "ranFor = currentAction:getLink(VActionSavedObject):getName()<br/>"
                   "ranWith = twice(2)",
                   eWriteQuiet);
    StartAction(action);
    m_game.Control().Update();
    EXPECT_EQ(Global("ranFor"), "Scripted");
    EXPECT_EQ(Global("ranWith"), "4");
    RunLuaString("afterwards = tostring(currentAction)");
    EXPECT_EQ(Global("afterwards"), "---Empty---");
}

}  // namespace
