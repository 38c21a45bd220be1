/*
 * Runs interface, cursor, button and object parts through RunParts and checks the effect where it
 * lands: in the fields and links of the data, in the object event, or in the calls the control
 * records. Ann's two interfaces have different classes, so a test can see that a part reaches one
 * and leaves the other alone. TakeCalls hands over the calls made since it was last asked. Two
 * tests give the game pointers to objects on their own stack and take them back before they end.
 */
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/trace_flags.h"
#include "scene/action_commands/action_command_fixture.h"
#include "scene/actions/action_command_ids.h"
#include "support/log_capture.h"

namespace {

using TCalls = std::vector<std::string>;

// A screen object that records the highlights it is given.
class THoverRecorder : public TManagedObject {
public:
    explicit THoverRecorder(const TQuorvellanObject& data) : TManagedObject(data) {}
    void SetHover(bool hover) override { hovers.push_back(hover); }
    std::vector<bool> hovers;
};

// The action trace of the debug console, on for one test.
class TActionTrace {
public:
    // The destructor clears the flag again, so it does not leak into later tests even when an
    // assertion leaves the test early.
    TActionTrace() { TTraceFlags::Set(eTraceActions); }
    ~TActionTrace() { TTraceFlags::Clear(eTraceActions); }
};

// The current character Ann shows a panel and an inventory, each of its own class.
class InterfaceCommandsTest : public testing::Test {
protected:
    InterfaceCommandsTest()
        : ann(game.AddCharacter("Ann", true)),
          panelClass(game.Make(eInterfaceClasses, GameInterfaceClasses, "PanelClass")),
          inventoryClass(game.Make(eInterfaceClasses, GameInterfaceClasses, "InventoryClass")),
          panel(game.AddInterface("Panel", panelClass)),
          inventory(game.AddInterface("Inventory", inventoryClass)) {
        // The order matters: the ChangeInterface tests compare the whole list, which starts as
        // Panel, Inventory.
        game.GiveInterfaces(ann, {&panel, &inventory});
    }

    std::vector<std::string> InterfacesOfAnn() const {
        TQuorvellanObjectList links;
        ann.GetLinks(CharacterInterfaces, 1, links);
        std::vector<std::string> names;
        for (size_t i = 0; i < links.Count(); ++i) names.push_back(links[i].GetName());
        return names;
    }
    int32_t DataId(TGAction* action) const { return action->GetDataAction().GetId().objectId; }

    // Must stay the first member: the initializers of the others call it, and members are built in
    // the order of their declaration.
    TActionCommandFixture game;
    TGCharacter& ann;
    TQuorvellanObject panelClass;
    TQuorvellanObject inventoryClass;
    TGInterface& panel;
    TGInterface& inventory;
};

TEST_F(InterfaceCommandsTest, ShowHideInterfaceShowsHidesAndTogglesTheInterfaceOfTheClass) {
    struct TCase {
        int32_t mode;
        bool before;
        bool after;
    };
    // Mode 0 shows, 1 hides, 2 toggles from either state and 3 changes nothing.
    for (const TCase& c : std::vector<TCase>{{0, false, true}, {1, true, false}, {2, true, false},
                                             {2, false, true}, {3, false, false}, {3, true, true}}) {
        inventory.SetBool(InterfaceVisible, c.before, eWriteQuiet);
        // Starts opposite to the wanted result, so a part that also reached the panel would be
        // noticed: with mode 2 and before true, the panel starts visible and would end hidden.
        panel.SetBool(InterfaceVisible, !c.after, eWriteQuiet);
        game.RunParts({{.command = eCmdShowHideInterface, .l = inventoryClass, .i = c.mode}});
        EXPECT_EQ(inventory.GetBool(InterfaceVisible), c.after) << c.mode << " " << c.before;
        EXPECT_EQ(panel.GetBool(InterfaceVisible), !c.after) << "the other class is untouched";
    }
}

TEST_F(InterfaceCommandsTest, AMissingInterfaceClassIsReportedOnlyWhileTracing) {
    TQuorvellanObject otherClass = game.Make(eInterfaceClasses, GameInterfaceClasses, "Other");
    {
        TLogCapture log;
        game.RunParts({{.command = eCmdShowHideInterface, .l = otherClass},
                       {.command = eCmdFadeInterface, .l = otherClass}});
        EXPECT_TRUE(log.Lines().empty());
    }
    TActionTrace trace;
    TLogCapture log;
    // The first part has no class and is reported with the name 'Empty'. The second report shows
    // that a missing interface does not stop the action; it leaves out the current character.
    TGAction* action = game.RunParts({{.command = eCmdShowHideInterface},
                                      {.command = eCmdFadeInterface, .l = otherClass}});
    const std::string id = std::to_string(DataId(action));
    EXPECT_EQ(log.Lines(),
              (TCalls{"Warning: Could not find interface with class 'Empty' for action part "
                      "SHOW_HIDE_INTERFACE in action 'Act' (data id: " + id +
                          "). Current character is 'Ann' (id: " +
                          std::to_string(ann.GetId().objectId) + ").",
                      "Warning: Could not find interface with class 'Other' for action part "
                      "FADE_INTERFACE in action 'Act' (data id: " + id + "). "}));
}

TEST_F(InterfaceCommandsTest, ChangeInterfaceTakesThePlaceOfItsClassAndKeepsTheScrollPosition) {
    TGInterface& bigPanel = game.AddInterface("BigPanel", panelClass);
    panel.SetInt(InterfaceItemsScrollPosition, 4, eWriteQuiet);
    game.RunParts({{.command = eCmdChangeInterface, .l = bigPanel}});
    // Panel, of the same class, is gone, and BigPanel stands at the end, not in Panel's old first
    // place.
    EXPECT_EQ(InterfacesOfAnn(), (std::vector<std::string>{"Inventory", "BigPanel"}));
    EXPECT_EQ(bigPanel.GetInt(InterfaceItemsScrollPosition), 4);
}

TEST_F(InterfaceCommandsTest, ChangeInterfaceKeepsItsOwnScrollPositionWhenNoneIsCarriedOver) {
    TGInterface& menu = game.AddInterface("Menu", game.Make(eInterfaceClasses,
                                                              GameInterfaceClasses, "MenuClass"));
    menu.SetInt(InterfaceItemsScrollPosition, 2, eWriteQuiet);
    TGInterface& bigPanel = game.AddInterface("BigPanel", panelClass);
    bigPanel.SetInt(InterfaceItemsScrollPosition, 3, eWriteQuiet);
    // -1 counts as no position, so BigPanel keeps its 3 although it replaces Panel. Menu replaces
    // nothing, as Ann has no interface of its class, and keeps its 2.
    panel.SetInt(InterfaceItemsScrollPosition, -1, eWriteQuiet);
    game.RunParts({{.command = eCmdChangeInterface, .l = menu}});
    ann.UpdateInterfaces();
    game.RunParts({{.command = eCmdChangeInterface, .l = bigPanel}});
    EXPECT_EQ(InterfacesOfAnn(), (std::vector<std::string>{"Inventory", "Menu", "BigPanel"}));
    EXPECT_EQ(menu.GetInt(InterfaceItemsScrollPosition), 2);
    EXPECT_EQ(bigPanel.GetInt(InterfaceItemsScrollPosition), 3);
}

TEST_F(InterfaceCommandsTest, ChangeInterfaceWithoutInterfaceRemovesThoseWithoutClass) {
    TGInterface& plain = game.AddInterface("Plain", TQuorvellanObject());
    game.GiveInterfaces(ann, {&panel, &plain, &inventory});
    // A part without an interface matches the empty class of Plain, so Plain is taken out from
    // between the two and nothing is added.
    game.RunParts({{.command = eCmdChangeInterface}});
    EXPECT_EQ(InterfacesOfAnn(), (std::vector<std::string>{"Panel", "Inventory"}));
}

TEST_F(InterfaceCommandsTest, FadeInterfaceFadesTheShownInterfaceOfTheClass) {
    // The part picks the interface of the class from these. i is the visibility to reach, 30, and
    // i2 the time for it, 500.
    game.Control().activeInterfaces = {&panel, &inventory};
    game.RunParts({{.command = eCmdFadeInterface, .l = inventoryClass, .i = 30, .i2 = 500}});
    EXPECT_EQ(inventory.GetInt(InterfaceTimeToDestVisibility), 500);
    EXPECT_EQ(inventory.GetInt(InterfaceDestVisibility), 30);
    EXPECT_NE(panel.GetInt(InterfaceTimeToDestVisibility), 500);
}

TEST_F(InterfaceCommandsTest, HideCursorAndInterfacesOnlyForOne) {
    TQuorvellanObject gameObject = game.Game();
    // The 2 comes right after a 1, so it has to clear flags that are set; as the first mode it
    // would pass even if it did nothing.
    for (int32_t mode : {1, 0, 1, 2}) {
        game.RunParts({{.command = eCmdHideCursor, .i = mode},
                       {.command = eCmdHideInterfaces, .i = mode}});
        EXPECT_EQ(gameObject.GetBool(GameHideCursor), mode == 1) << mode;
        EXPECT_EQ(gameObject.GetBool(GameHideInterfaces), mode == 1) << mode;
    }
}

TEST_F(InterfaceCommandsTest, SetCursorTakesTheCursorTheMenuOrTheActiveCommand) {
    TQuorvellanObject arrow = game.Make(eCursors, GameCursors, "Arrow");
    TQuorvellanObject hand = game.Make(eCursors, GameCursors, "Hand");
    TQuorvellanObject look = game.Make(eButtons, InterfaceButtons, "Look", panel);
    const std::string arrowId = std::to_string(arrow.GetId().objectId);
    const std::string handId = std::to_string(hand.GetId().objectId);
    // The second part has no cursor, and there is no active command and no menu to take one from,
    // so just one call is recorded.
    game.RunParts({{.command = eCmdSetCursor, .l = arrow}, {.command = eCmdSetCursor}});
    EXPECT_EQ(game.Control().TakeCalls(),
              (TCalls{"SelectCursorKeepState " + arrowId + " byCursorId=1"}));
    game.RunParts({{.command = eCmdSetCommand, .l = look}, {.command = eCmdSetCursor}});
    EXPECT_EQ(game.Game().GetLink(GameActiveCommand), look);
    EXPECT_EQ(game.Control().TakeCalls(),
              (TCalls{"SelectCursorKeepState " + std::to_string(look.GetId().objectId) +
                      " byCursorId=0"}));
    TQuorvellanObject menu = game.Make(eScenes, GameSceneLinks, "Menu");
    menu.SetBool(SceneIsMenu, true, eWriteQuiet);
    menu.SetLink(SceneCursor, hand, false);
    game.Scene().ShowScene(menu, 0);
    // Look is still the active command when the first part runs, so the call shows that the menu's
    // cursor comes before the command. Only then does the second part, without l, clear the
    // command.
    game.RunParts({{.command = eCmdSetCursor}, {.command = eCmdSetCommand}});
    EXPECT_EQ(game.Control().TakeCalls(),
              (TCalls{"SelectCursorKeepState " + handId + " byCursorId=1"}));
    EXPECT_TRUE(game.Game().GetLink(GameActiveCommand).IsEmpty());
}

TEST_F(InterfaceCommandsTest, HighlightButtonNeverUnhighlightsTheActiveCommand) {
    TQuorvellanObject look = game.Make(eButtons, InterfaceButtons, "Look", panel);
    TQuorvellanObject take = game.Make(eButtons, InterfaceButtons, "Take", panel);
    panel.SetLink(InterfaceActiveCommand, look, false);
    THoverRecorder lookButton(look);
    THoverRecorder takeButton(take);
    game.Control().managedObjects = {&lookButton, &takeButton};
    // The first part is dropped because it would take the highlight off the active command. The
    // last one links an interface and reaches neither recorder.
    game.RunParts({{.command = eCmdHighlightButton, .l = look, .i = 0},
                   {.command = eCmdHighlightButton, .l = look, .i = 1},
                   {.command = eCmdHighlightButton, .l = take, .i = 1},
                   {.command = eCmdHighlightButton, .l = take, .i = 0},
                   {.command = eCmdHighlightButton, .l = inventory, .i = 1}});
    EXPECT_EQ(lookButton.hovers, (std::vector<bool>{true}));
    EXPECT_EQ(takeButton.hovers, (std::vector<bool>{true, false}));
    // The recorders live on this stack while game outlives the test body, so their pointers must
    // not stay behind.
    game.Control().managedObjects.clear();
}

TEST_F(InterfaceCommandsTest, TheSavedObjectIsSavedClickedAndCleared) {
    TQuorvellanObject door = game.Make(eObjects, SceneObjects, "Door", game.SceneData());
    THoverRecorder doorObject(door);
    TObjectEvent& event = *game.Control().GetObjectEvent();
    event.SetCurrentObject(&doorObject);
    // Saving keeps the object twice: as a pointer in the event and as a link in the game data.
    game.RunParts({{.command = eCmdSaveObject}});
    EXPECT_EQ(event.GetSavedObject(), &doorObject);
    EXPECT_EQ(game.Game().GetLink(GameSavedObject), door);
    // Emptied first, so that the current object found below can come only from the saved one.
    event.ClearCurrentObject();
    game.RunParts({{.command = eCmdExecuteSavedObject}});
    EXPECT_EQ(event.GetCurrentObject(), &doorObject);
    game.RunParts({{.command = eCmdClearSavedObject}});
    EXPECT_TRUE(game.Game().GetLink(GameSavedObject).IsEmpty());
    // The event outlives doorObject and must drop its pointers to it.
    event.ForgetObject(&doorObject);
}

TEST_F(InterfaceCommandsTest, SetItemPicksTheItemUpOnlyForOne) {
    TQuorvellanObject key = game.Make(eObjects, SceneObjects, "Key", game.SceneData());
    TObjectEvent& event = *game.Control().GetObjectEvent();
    // i = 1 picks the item up and counts as a drag. With 2 the second run ends with the item not
    // picked and one drop counted.
    game.RunParts({{.command = eCmdSetItem, .l = key, .i = 1}});
    EXPECT_EQ(event.item, key);
    EXPECT_TRUE(event.itemPicked);
    EXPECT_EQ(game.Control().draggedItems, 1);
    game.RunParts({{.command = eCmdSetItem, .l = key, .i = 2}});
    EXPECT_FALSE(event.itemPicked);
    EXPECT_EQ(game.Control().droppedItems, 1);
}

TEST_F(InterfaceCommandsTest, FadeObjectTakesItsTargetFromL2OrI) {
    TQuorvellanObject door = game.Make(eObjects, SceneObjects, "Door", game.SceneData());
    game.RunParts({{.command = eCmdFadeObject, .l = door, .i = 40, .i2 = 250}});
    EXPECT_EQ(door.GetInt(ObjectTimeToDestVisibility), 250);
    EXPECT_EQ(door.GetInt(ObjectDestVisibility), 40);
    // Both l2 and i are given and l2 wins: 75, not 40. The time 0 replaces the 250 left by the
    // first run.
    game.RunParts(
        {{.command = eCmdFadeObject, .l = door, .l2 = game.Value("Alpha", 75), .i = 40, .i2 = 0}});
    EXPECT_EQ(door.GetInt(ObjectTimeToDestVisibility), 0);
    EXPECT_EQ(door.GetInt(ObjectDestVisibility), 75);
}

}  // namespace
