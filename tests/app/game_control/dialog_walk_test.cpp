#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/loaded_game.h"
#include "app/master_control/click_kind.h"
#include "model/core/quorvellan_object_list.h"
#include "model/core/value_kind.h"
#include "model/schema/game_schema_names.h"

namespace {

// One part of the dialog action: its command, and the ids of its link and alternative link.
struct TStep {
    int command;
    int link;
    int altLink;
    bool operator==(const TStep&) const = default;
};

void PrintTo(const TStep& step, std::ostream* out) {
    *out << "{" << step.command << ", " << step.link << ", " << step.altLink << "}";
}

constexpr int kShowDialog = 13;
constexpr int kDisplayText = 23;
constexpr int kSetCondition = 139;
constexpr int kHero = 0;
constexpr int kSidekick = 1;
constexpr int kChat = 600;

// The fixture game's sidekick has a dialog "Chat": the line "ab" (answered "ba") goes once
// chosen and makes the condition "Asked" hold; the line "ca" (answered "ac") shows once it
// holds, and ends the dialog. The hero speaks the lines; the dialog area is the whole screen.
class DialogWalkTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_game.LoadAndInit());
        m_game.Control().StartGame();
        m_game.GameObject().SetInt(GameTextSpeed, 100, eWriteQuiet);
    }

    // One frame of the game after the time has passed.
    void Frame(int milliseconds) {
        m_game.Clock().Advance(milliseconds);
        m_game.Control().Update();
    }

    TQuorvellanObject Object(int id, int table) {
        TQuorvellanObject object;
        m_game.Game().GetObject({id, table}, object, true);
        return object;
    }

    std::vector<std::string> ShownLines() { return m_game.Control().GetDialog().GetLines(); }

    // The player moves the mouse onto the line and clicks.
    void ClickLine(size_t index) {
        const TRect rect = m_game.Control().GetDialog().GetLineRects().at(index);
        m_game.Control().OnMouseMove({rect.x + 1, rect.y + 1});
        m_game.Control().OnMouseUp(eClickLeft);
    }

    std::vector<TStep> DialogAction() {
        std::vector<TStep> steps;
        TQuorvellanObjectList parts;
        m_game.GameObject().GetLink(GameDialogAction).GetLinks(ActionActionParts, 1, parts);
        for (size_t i = 0; i < parts.Count(); ++i) {
            steps.push_back({parts[i].GetInt(ActionPartCommand),
                             parts[i].GetLink(ActionPartLink).GetId().objectId,
                             parts[i].GetLink(ActionPartAltLink).GetId().objectId});
        }
        return steps;
    }

    TLoadedGame m_game;
};

TEST_F(DialogWalkTest, AChosenLineBuildsTheDialogAction) {
    m_game.Control().ShowDialog(Object(kChat, eDialogs));
    EXPECT_EQ(ShownLines(), std::vector<std::string>{"ab"});
    ClickLine(0);
    EXPECT_FALSE(m_game.Control().GetDialog().IsShown());
    EXPECT_EQ(DialogAction(), (std::vector<TStep>{{kDisplayText, 601, kHero},
                                                  {kDisplayText, 602, kSidekick},
                                                  {kSetCondition, 600, -1},
                                                  {kShowDialog, kChat, -1}}));
    EXPECT_FALSE(Object(600, eDialogParts).GetBool(DialogPartAvailable));
}

// The player's line and the answer are spoken one after the other with their timing; the
// first line makes the second one offered, which ends the dialog.
TEST_F(DialogWalkTest, TheSidekicksDialogIsPlayedThrough) {
    m_game.Control().ShowDialog(Object(kChat, eDialogs));
    ClickLine(0);
    Frame(0);
    EXPECT_TRUE(m_game.Control().IsTextShown(Object(601, eTexts)));
    EXPECT_TRUE(m_game.Control().IsObjectSpeaking(Object(kHero, eCharacters)));
    Frame(259);
    EXPECT_TRUE(m_game.Control().IsTextShown(Object(601, eTexts)));
    Frame(1);
    EXPECT_TRUE(m_game.Control().IsTextShown(Object(602, eTexts)));
    EXPECT_TRUE(m_game.Control().IsObjectSpeaking(Object(kSidekick, eCharacters)));
    Frame(260);
    EXPECT_TRUE(m_game.Control().GetDialog().IsShown());
    EXPECT_EQ(ShownLines(), std::vector<std::string>{"ca"});

    ClickLine(0);
    Frame(0);
    EXPECT_TRUE(m_game.Control().IsTextShown(Object(604, eTexts)));
    Frame(260);
    EXPECT_TRUE(m_game.Control().IsTextShown(Object(605, eTexts)));
    Frame(260);
    EXPECT_FALSE(m_game.Control().GetDialog().IsShown());
    EXPECT_TRUE(m_game.Control().IsIdle());
}

TEST_F(DialogWalkTest, ALineThatStaysComesBackWithTheDialog) {
    Object(600, eConditions).SetBool(ConditionValue, true, eWriteSet);
    Object(600, eDialogParts).ClearLink(DialogPartAction, false);
    Object(600, eDialogParts).SetBool(DialogPartRemove, false, eWriteQuiet);
    m_game.Control().ShowDialog(Object(kChat, eDialogs));
    EXPECT_EQ(ShownLines(), (std::vector<std::string>{"ab", "ca"}));
    ClickLine(0);
    EXPECT_EQ(DialogAction().back(), (TStep{kShowDialog, kChat, -1}));
}

}  // namespace
