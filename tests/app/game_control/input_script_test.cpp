#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/cursor_control/cursor_control.h"
#include "app/loaded_game.h"
#include "app/shell/main_loop_target.h"
#include "graphics/render_printers.h"
#include "model/core/quorvellan_object_list.h"
#include "model/core/value_kind.h"
#include "model/schema/game_schema_names.h"
#include "scene/actions/g_action.h"
#include "scene/actions/running_actions.h"
#include "scene/interfaces/g_interface.h"

namespace {

// Where things are on the fixture game's screen: the panel lies at the bottom, over the
// hall, with its commands, the inventory's two slots between the arrows, and the hall's
// chest above it.
constexpr TPoint kUse{25, 220};
constexpr TPoint kLook{70, 220};
constexpr TPoint kUp{115, 220};
constexpr TPoint kSlot1{145, 220};
constexpr TPoint kSlot2{185, 220};
constexpr TPoint kDown{215, 220};
constexpr TPoint kChest{170, 135};
constexpr TPoint kFloor{120, 80};
constexpr TPoint kPanelBackground{300, 210};

// The fixture game's cursors.
constexpr int kArrowCursor = 0;
constexpr int kHandCursor = 1;

enum TInput { eMove, eLeft, eRight, eDouble, eHoldRelease };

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

class InputScriptTest : public ::testing::Test {
protected:
    void SetUp() override { Start(); }

    void Start(const std::string& language = "") {
        ASSERT_TRUE(m_game.LoadAndInit(language));
        THGameControl& control = m_game.Control();
        control.RegisterHandler();
        control.StartGame();
        DeleteRunningActions();
        // The panel's standard command is the active one, whatever the other interfaces say.
        TQuorvellanObject panel = Object(eInterfaces, 500);
        panel.ClearLink(InterfaceActiveCommand, false);
        panel.SetLink(InterfaceActiveCommand, Object(eButtons, 501), true);
    }

    TQuorvellanObject Object(int32_t table, int32_t id) {
        TQuorvellanObject object;
        EXPECT_TRUE(m_game.Game().GetObject({id, table}, object, true));
        return object;
    }

    // The hero carries the items; its interfaces show them.
    void GiveItems(const std::vector<int>& ids) {
        TQuorvellanObjectList items;
        for (int id : ids) items.Add(Object(eObjects, id));
        TGCharacter* hero = m_game.Control().GetCurrentCharacter();
        hero->SetLinks(CharacterItems, items, false);
        for (TGInterface* shown : hero->GetInterfaces()) shown->UpdateItems(items);
    }

    void Send(TInput input, TPoint at) {
        static const int kCodes[] = {eMouseMove, eMouseLeftUp, eMouseRightUp, eMouseDoubleClick,
                                     eMouseLeftUpAfterHold};
        m_game.Control().DispatchMouseEvent(kCodes[input], at);
    }

    // The names of the data actions running now, in the order they were started.
    std::vector<std::string> RunningActions() {
        std::vector<std::string> names;
        for (size_t i = 0; i < CountRunningActions(); ++i) {
            names.push_back(GetRunningAction(i)->GetLink(ActionSavedObject).GetName());
        }
        return names;
    }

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

    TLoadedGame m_game;
};

using TNames = std::vector<std::string>;

// Commands are chosen on the panel, objects looked at, and items used with objects: the
// action text, the command, the actions started and the cursor follow every event.
TEST_F(InputScriptTest, CommandsObjectsAndItemsPlayWithTheMouse) {
    GiveItems({500, 501, 502});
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
    EXPECT_EQ(Object(eInterfaces, 500).GetInt(InterfaceItemsScrollPosition), 1);
}

// The action text speaks the game's language.
TEST(InputScriptLanguageTest, TheActionTextIsInTheCurrentLanguage) {
    TLoadedGame game;
    ASSERT_TRUE(game.LoadAndInit("Deutsch"));
    THGameControl& control = game.Control();
    control.RegisterHandler();
    control.StartGame();
    TQuorvellanObject panel, use, key;
    ASSERT_TRUE(game.Game().GetObject({500, eInterfaces}, panel, true));
    ASSERT_TRUE(game.Game().GetObject({500, eButtons}, use, true));
    ASSERT_TRUE(game.Game().GetObject({500, eObjects}, key, true));
    panel.SetLink(InterfaceActiveCommand, use, true);
    control.GetObjectEvent()->SetItem(key, false);
    control.DispatchMouseEvent(eMouseMove, kChest);
    EXPECT_EQ(control.GetObjectEvent()->GetActionText(), "Benutze Schlüssel mit Truhe");
    DeleteRunningActions();
}

}  // namespace
