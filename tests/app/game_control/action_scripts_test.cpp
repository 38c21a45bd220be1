#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/loaded_game.h"
#include "model/core/value_kind.h"
#include "model/schema/game_schema_names.h"
#include "scene/actions/g_action.h"
#include "scene/actions/running_actions.h"
#include "support/recording_listener.h"

namespace {

constexpr int kKeyEscape = 27;

// The fixture game's flow scripts, run frame by frame by the game control. Each part that
// leaves a trace scrolls to its number, which the test collects.
class ActionScriptTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_game.LoadAndInit());
        m_game.Control().RegisterHandler();
        m_game.Control().StartGame();
        DeleteRunningActions();
        m_gameObject = m_game.GameObject();
        m_trace.action = [this] {
            if (m_trace.calls.back().fieldId == GameScrollToPoint) {
                marks.push_back(m_gameObject.GetPoint(GameScrollToPoint).x);
            }
        };
        m_gameObject.AddListener(&m_trace, eEventFieldChanged);
    }
    void TearDown() override {
        m_gameObject.RemoveListener(&m_trace);
        DeleteRunningActions();
    }

    TQuorvellanObject Object(int32_t table, int32_t id) {
        TQuorvellanObject object;
        EXPECT_TRUE(m_game.Game().GetObject({id, table}, object, true));
        return object;
    }
    TGAction* Start(int32_t id) { return StartAction(Object(eActions, id)); }
    bool IsRunning(int32_t id) { return FindRunningDataAction(Object(eActions, id)) != nullptr; }
    void Frame(int64_t milliseconds = 0) {
        m_game.Clock().Advance(milliseconds);
        m_game.Control().Update();
    }

    TLoadedGame m_game;
    TQuorvellanObject m_gameObject;
    TRecordingListener m_trace;
    std::vector<int> marks;
};

TEST_F(ActionScriptTest, NestedIfsRunOnlyTheirTakenBranches) {
    Start(200);
    Frame();
    EXPECT_EQ(marks, std::vector<int>({1, 2, 3}));
    EXPECT_FALSE(IsRunning(200));
}

// A timed wait goes on once more than its time has passed; jumps loop until a counter is
// reached and then jump over a part.
TEST_F(ActionScriptTest, WaitsAndJumpsRunOverTheFrames) {
    Start(201);
    Frame();
    EXPECT_EQ(marks, std::vector<int>({1}));
    Frame(2000);
    EXPECT_EQ(marks, std::vector<int>({1}));
    Frame(1);
    EXPECT_EQ(marks, std::vector<int>({1, 2, 3}));
    EXPECT_EQ(Object(eValues, 202).GetInt(ValueInt), 3);
    EXPECT_FALSE(IsRunning(201));
}

// Escape skips the rest of the cutscene with its waits; the wait after it waits its full
// time, however long the skipped wait had run.
TEST_F(ActionScriptTest, EscapeSkipsTheCutsceneAndItsWaits) {
    Start(202);
    Frame();
    EXPECT_TRUE(m_gameObject.GetBool(GameHideCursor));
    Frame(3000);
    m_game.Control().OnKey(kKeyEscape, kKeyEscape, 0);
    EXPECT_EQ(marks, std::vector<int>({1, 2}));
    EXPECT_FALSE(m_gameObject.GetBool(GameHideCursor));
    EXPECT_FALSE(m_gameObject.GetBool(GameHideInterfaces));
    EXPECT_TRUE(m_gameObject.GetLink(GameCutsceneAction).IsEmpty());
    Frame();
    EXPECT_EQ(marks, std::vector<int>({1, 2, 3}));
    Frame(1000);
    EXPECT_EQ(marks, std::vector<int>({1, 2, 3}));
    Frame(1);
    EXPECT_EQ(marks, std::vector<int>({1, 2, 3, 4}));
    EXPECT_FALSE(IsRunning(202));
}

// A cutscene that polls for a value cannot end while it is skipped: the skip stops at the
// loop, which runs on until the value comes.
TEST_F(ActionScriptTest, APollingCutsceneRunsOnAfterTheSkip) {
    Start(203);
    Frame();
    m_game.Control().OnKey(kKeyEscape, kKeyEscape, 0);
    EXPECT_TRUE(IsRunning(203));
    Frame(101);
    Frame(101);
    EXPECT_TRUE(marks.empty());
    Object(eValues, 201).SetInt(ValueInt, 1, eWriteSet);
    Frame(101);
    Frame(101);
    EXPECT_EQ(marks, std::vector<int>({1, 2}));
    EXPECT_FALSE(IsRunning(203));
}

// Going into a menu pauses the running actions, but not the one that showed the menu.
TEST_F(ActionScriptTest, TheActionThatShowsAMenuKeepsRunning) {
    TGAction* waiting = Start(201);
    Frame();
    Start(204);
    Frame();
    EXPECT_TRUE(m_game.Control().GetScene().IsMenu());
    EXPECT_TRUE(waiting->IsPaused());
    Frame(11);
    Frame();
    EXPECT_EQ(marks, std::vector<int>({1, 1, 2}));
    EXPECT_FALSE(IsRunning(204));
}

}  // namespace
