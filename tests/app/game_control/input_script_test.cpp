#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/cursor_control/cursor_control.h"
#include "app/game_control/fixture_input.h"

namespace {

using namespace FixtureInput;

// One step of an input script: the event and what the player shows and did after it.
struct TStep {
    const char* what;
    TInput input;
    TPoint at;
    std::string actionText;
    std::string command;               // the game's active command
    std::vector<std::string> started;  // the actions the step started, in order
    bool cursorActive;
    int cursor;
};

class InputScriptTest : public TFixtureInput, public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(Start()); }

    void Run(const std::vector<TStep>& script) {
        THGameControl& control = m_game.Control();
        TCursorControl& cursor = *control.GetCursorControl();
        for (const TStep& step : script) {
            SCOPED_TRACE(step.what);
            Send(step.input, step.at);
            EXPECT_EQ(control.GetObjectEvent()->GetActionText(), step.actionText);
            EXPECT_EQ(m_game.GameObject().GetLink(GameActiveCommand).GetName(), step.command);
            EXPECT_EQ(RunningActions(), step.started);
            // A frame: the actions run to their end and the cursor takes its form.
            control.Update();
            DeleteRunningActions();
            EXPECT_EQ(cursor.IsShowingActive(), step.cursorActive);
            EXPECT_EQ(cursor.GetCurrentCursorId(), step.cursor);
        }
    }
};

using TNames = std::vector<std::string>;

// Commands are chosen on the panel, objects looked at, and items used with objects: the
// action text, the command, the actions started and the cursor follow every event.
TEST_F(InputScriptTest, CommandsObjectsAndItemsPlayWithTheMouse) {
    Run({
        {"over an empty slot, which keeps the cursor inactive", eMove, kSlot1, "Look at ",
         "Look", {}, false, kArrowCursor},
    });
    GiveItems({kKey, kCoin, kRope});
    Run({
        {"over the floor", eMove, kFloor, "Look at ", "Look", {}, false, kArrowCursor},
        {"over the chest", eMove, kChest, "Look at Chest", "Look", {}, true, kArrowCursor},
        {"looking at the chest", eLeft, kChest, "Look at Chest", "Look", {"Look at chest"}, true,
         kArrowCursor},
        {"over the panel's background", eMove, kPanelBackground, "Look at ", "Look", {}, false,
         kArrowCursor},
        {"over Use", eMove, kUse, "Look at ", "Look", {}, true, kArrowCursor},
        {"choosing Use", eLeft, kUse, "Use ", "Use", {}, true, kHandCursor},
        {"over the key", eMove, kSlot1, "Use Key", "Use", {}, true, kHandCursor},
        {"taking the key in use", eLeft, kSlot1, "Use Key with Key", "Use", {}, true,
         kHandCursor},
        {"over the chest with the key", eMove, kChest, "Use Key with Chest", "Use", {}, true,
         kHandCursor},
        {"using the key with the chest", eLeft, kChest, "Look at Chest", "Look",
         {"Use key with chest"}, true, kArrowCursor},
        {"over the down arrow", eMove, kDown, "Look at ", "Look", {}, true, kArrowCursor},
        // The arrow hides with the last items shown, but stays under the cursor until it moves.
        {"scrolling down", eLeft, kDown, "Look at ", "Look", {}, true, kArrowCursor},
        {"over the rope, which has no name text", eMove, kSlot2, "Look at ", "Look", {}, true,
         kArrowCursor},
        {"back over Use", eMove, kUse, "Look at ", "Look", {}, true, kArrowCursor},
        {"choosing Use again", eLeft, kUse, "Use ", "Use", {}, true, kHandCursor},
        {"over the rope with Use", eMove, kSlot2, "Use ", "Use", {}, true, kHandCursor},
        {"taking the rope in use", eLeft, kSlot2, "Use Rope with ", "Use", {}, true, kHandCursor},
        {"over the chest with the rope", eMove, kChest, "Use Rope with Chest", "Use", {}, true,
         kHandCursor},
    });
    EXPECT_EQ(Object(eInterfaces, kPanel).GetInt(InterfaceItemsScrollPosition), 1);
}

// A click on a command makes it the active command before the click's own actions are
// looked for: an action of Use for the command Use starts on the first click.
TEST_F(InputScriptTest, AClickedCommandIsActiveBeforeItsActionsAreMatched) {
    TQuorvellanObject use = Object(eButtons, kUseCommand);
    TQuorvellanObject action;
    m_game.Game().CreateObject(action, eActions, use, ButtonActions);
    action.SetName("Chose Use");
    action.SetInt(ActionExecutionType, 6, eWriteQuiet);
    action.SetLink(ActionCommand, use, false);
    Send(eMove, kUse);
    Send(eLeft, kUse);
    EXPECT_EQ(RunningActions(), TNames{"Chose Use"});
}

// A click on an item in the panel is first a click on the slot that shows it: the slot's
// own action for the command starts, and that of no other slot.
TEST_F(InputScriptTest, AClickOnAnItemStartsTheActionOfTheSlotShowingIt) {
    constexpr int kSlot1Button = 503;
    constexpr int kSlot2Button = 504;
    TQuorvellanObject look = Object(eButtons, kLookCommand);
    for (int slot : {kSlot1Button, kSlot2Button}) {
        TQuorvellanObject action;
        m_game.Game().CreateObject(action, eActions, Object(eButtons, slot), ButtonActions);
        action.SetName("Look at " + Object(eButtons, slot).GetName());
        action.SetInt(ActionExecutionType, 6, eWriteQuiet);
        action.SetLink(ActionCommand, look, false);
    }
    // The panel alone shows the items, so that each is shown in one slot only.
    THGameControl& control = m_game.Control();
    TQuorvellanObjectList panelOnly;
    panelOnly.Add(Object(eInterfaces, kPanel));
    control.GetCurrentCharacter()->SetLinks(CharacterInterfaces, panelOnly, false);
    control.BuildCharacterInterfaces();
    control.RefreshInterfaces();
    GiveItems({kKey, kCoin});
    const struct {
        TPoint at;
        TNames started;
    } cases[] = {{kSlot1, {"Look at Slot 1"}}, {kSlot2, {"Look at Slot 2"}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.started[0]);
        Send(eMove, c.at);
        Send(eLeft, c.at);
        EXPECT_EQ(RunningActions(), c.started);
        DeleteRunningActions();
    }
}

// With draggable items an item clicked with a draggable command hangs on the cursor: the
// action text names only the object under it, and a right click drops it.
TEST_F(InputScriptTest, ADraggedItemHangsOnTheCursorUntilARightClick) {
    m_game.GameObject().SetBool(GameDraggableItems, true, eWriteQuiet);
    Object(eButtons, kUseCommand).SetBool(ButtonDraggable, true, eWriteQuiet);
    GiveItems({kKey, kCoin});
    TCursorControl& cursor = *m_game.Control().GetCursorControl();
    struct TDragStep {
        const char* what;
        TInput input;
        TPoint at;
        std::string actionText;
        bool dragged;
    };
    const std::vector<TDragStep> steps = {
        {"over Use", eMove, kUse, "Look at ", false},
        {"choosing Use", eLeft, kUse, "Use ", false},
        {"over the key", eMove, kSlot1, "Use Key", false},
        {"picking the key up", eLeft, kSlot1, "Key", true},
        {"over the chest", eMove, kChest, "Chest", true},
        {"dropping it", eRight, kChest, "Use Chest", false},
    };
    for (const TDragStep& step : steps) {
        SCOPED_TRACE(step.what);
        Send(step.input, step.at);
        EXPECT_EQ(m_game.Control().GetObjectEvent()->GetActionText(), step.actionText);
        EXPECT_EQ(cursor.HasDraggedItem(), step.dragged);
        EXPECT_EQ(m_game.Control().GetObjectEvent()->itemPicked, step.dragged);
    }
}

// The action text speaks the game's language.
TEST(InputScriptLanguageTest, TheActionTextIsInTheCurrentLanguage) {
    TFixtureInput input;
    ASSERT_TRUE(input.Start("Deutsch"));
    THGameControl& control = input.m_game.Control();
    input.Object(eInterfaces, kPanel)
        .SetLink(InterfaceActiveCommand, input.Object(eButtons, kUseCommand), true);
    control.GetObjectEvent()->SetItem(input.Object(eObjects, kKey), false);
    input.Send(eMove, kChest);
    EXPECT_EQ(control.GetObjectEvent()->GetActionText(), "Benutze Schlüssel mit Truhe");
}

// An interface that draws the action text centres it in its rectangle, faded with it; the
// panel's background and buttons are drawn with the same alpha, the buttons last to first.
TEST_F(InputScriptTest, ThePanelDrawsTheActionTextCentredAndFadedWithIt) {
    TQuorvellanObject panel = Object(eInterfaces, kPanel);
    panel.SetLink(InterfaceActionTextFont, Object(eFonts, 0), false);
    panel.SetRect(InterfaceActionTextRect, {10, 2, 200, 8}, eWriteQuiet);
    panel.SetBool(InterfaceDrawActionText, true, eWriteQuiet);
    panel.SetInt(InterfaceVisibility, 50, eWriteSet);
    Send(eMove, kChest);
    ASSERT_EQ(m_game.Control().GetObjectEvent()->GetActionText(), "Look at Chest");
    m_game.Renderer().ClearCalls();
    m_game.Control().DrawFrame(true);
    std::vector<std::string> panelCalls;
    for (const std::string& call : m_game.Renderer().Calls()) {
        if (call.find(" 0.5 ") != std::string::npos) panelCalls.push_back(call);
    }
    // Eleven letters of 8 pixels and two blanks of 4: 96 pixels, from 10 + 100 - 48.
    ASSERT_GE(panelCalls.size(), 6u);
    EXPECT_EQ(panelCalls[0], "DrawGraphics 2 tiles (0,0,320,40)->(0,200,320,40) 0.5 ffffffff");
    EXPECT_EQ(panelCalls[1], "DrawGraphics 1 tiles (0,0,30,30)->(170,205,30,30) 0.5 ffffffff");
    EXPECT_EQ(panelCalls[2], "DrawGraphics 1 tiles (0,0,30,30)->(130,205,30,30) 0.5 ffffffff");
    EXPECT_EQ(panelCalls[3], "DrawGraphics 1 tiles (0,0,40,20)->(50,210,40,20) 0.5 ffffffff");
    EXPECT_EQ(panelCalls[4], "DrawGraphics 1 tiles (0,0,40,20)->(5,210,40,20) 0.5 ffffffff");
    EXPECT_EQ(panelCalls[5], "DrawGraphics 1 tiles (0,0,8,8)->(62,202,8,8) 0.5 ffffff");
}

}  // namespace
