#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/cursor_control/cursor_control.h"
#include "app/game_control/fixture_input.h"

namespace {

using namespace FixtureInput;
using TNames = std::vector<std::string>;

constexpr int kTopBar = 501;
constexpr int kKeyRelease = 10000;
constexpr int kSymbolF1 = 282;
constexpr int kSymbolEscape = 27;

class KeysAndHoverTest : public TFixtureInput, public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(Start()); }

    // A global action started by the key code, with one part of that command.
    TQuorvellanObject AddKeyAction(const std::string& name, int code, int command = -1,
                                   int argument = 0) {
        TQuorvellanObject action = AddGameAction(name);
        action.SetInt(ActionExecutionType, code, eWriteQuiet);
        if (command >= 0) {
            TQuorvellanObject part;
            m_game.Game().CreateObject(part, eActionParts, action, ActionActionParts);
            part.SetInt(ActionPartCommand, command, eWriteQuiet);
            part.SetInt(ActionPartInt, argument, eWriteQuiet);
        }
        return action;
    }

    TNames Press(int character, int symbol) {
        DeleteRunningActions();
        m_game.Control().OnKey(character, symbol, 0);
        return RunningActions();
    }
};

// Key actions match the key's character when it has one, else its symbol; a release comes
// as its code plus 10000. A key without character and symbol is no key: the game's actions
// of execution type 0 are not shortcuts.
TEST_F(KeysAndHoverTest, KeysStartTheGameActionOfTheirCode) {
    AddKeyAction("Letter h", 'h');
    AddKeyAction("F1 released", kSymbolF1 + kKeyRelease);
    m_game.Control().BuildKeyActions();
    struct TCase {
        const char* what;
        int character, symbol;
        TNames started;
    };
    const std::vector<TCase> cases = {
        {"a character", 'h', 'h', {"Letter h"}},
        {"the character decides over the symbol", 'h', kSymbolF1, {"Letter h"}},
        {"a symbol without character", 0, kSymbolF1, {"Help"}},
        {"a release", 0, kSymbolF1 + kKeyRelease, {"F1 released"}},
        {"a key without action", 'x', 'x', {}},
        {"no character and no symbol", 0, 0, {}},
    };
    for (const TCase& c : cases) EXPECT_EQ(Press(c.character, c.symbol), c.started) << c.what;
}

// The fixture game's key g gives the hero its three items when the action has run.
TEST_F(KeysAndHoverTest, TheKeyGGivesTheHeroTheItems) {
    EXPECT_EQ(Press('g', 'g'), TNames{"Give the items"});
    ExecuteRunningActions();
    TQuorvellanObjectList items;
    m_game.Control().GetCurrentCharacter()->GetLinks(CharacterItems, 0, items);
    TNames names;
    for (size_t i = 0; i < items.Count(); ++i) names.push_back(items[i].GetName());
    EXPECT_EQ(names, (TNames{"Key", "Coin", "Rope"}));
}

// While a cutscene runs or the cursor is hidden, keys are restricted: only a text-skipping
// key action may run, and only while a text is shown; Escape ends a cutscene.
TEST_F(KeysAndHoverTest, RestrictedKeysStartNothingWithoutAText) {
    AddKeyAction("Skip text", 's', 107);
    AddKeyAction("Escape action", kSymbolEscape);
    m_game.Control().BuildKeyActions();
    TQuorvellanObject game = m_game.GameObject();
    game.SetBool(GameAlwaysAllowSkipText, true, eWriteQuiet);
    EXPECT_EQ(Press('s', 's'), (TNames{"Skip text"}));
    game.SetBool(GameHideCursor, true, eWriteQuiet);
    EXPECT_EQ(Press('s', 's'), TNames{});
    EXPECT_EQ(Press(0, kSymbolF1), TNames{});
    game.SetBool(GameHideCursor, false, eWriteQuiet);
    EXPECT_EQ(Press(kSymbolEscape, kSymbolEscape), TNames{"Escape action"});
    game.SetLink(GameCutsceneAction, Object(eActions, 0), false);
    EXPECT_EQ(Press(0, kSymbolF1), TNames{});
    EXPECT_EQ(Press('s', 's'), TNames{});
    // Escape goes to the cutscene, not to its key action.
    EXPECT_EQ(Press(kSymbolEscape, kSymbolEscape), TNames{});
}

// While a spoken text is shown the cursor hides: a click moves the text on to its next
// part instead of reaching the object under the pointer, and a key only skips it when its
// action may; the game's other key actions wait for the text to end.
TEST_F(KeysAndHoverTest, ClicksAndKeysSkipTheSpokenText) {
    constexpr int kHeroLine = 600;  // "abc<p1>cab"
    AddKeyAction("Skip text", 's', 107);
    m_game.Control().BuildKeyActions();
    THGameControl& control = m_game.Control();
    control.ShowSpeechText(Object(eTexts, kHeroLine), control.GetCurrentCharacter(), 0,
                           TQuorvellanObject(), {0, 0});
    ASSERT_NE(control.GetCurrentText(), nullptr);
    ASSERT_FALSE(control.GetCursorControl()->IsVisible());
    Send(eMove, kChest);
    Send(eLeft, kChest);
    EXPECT_EQ(RunningActions(), TNames{}) << "the chest is not looked at";
    ASSERT_NE(control.GetCurrentText(), nullptr);
    EXPECT_EQ(control.GetCurrentText()->GetString(TextCurrentText), "cab");
    EXPECT_EQ(Press(0, kSymbolF1), TNames{});
    EXPECT_EQ(Press('s', 's'), TNames{"Skip text"});
    Send(eLeft, kChest);
    EXPECT_EQ(control.GetCurrentText(), nullptr);
    EXPECT_TRUE(m_game.GameObject().GetLink(GameCurrentText).IsEmpty());
    EXPECT_EQ(Press(0, kSymbolF1), TNames{"Help"});
}

// A shown dialog takes the mouse, and the game's key actions wait for it unless the game
// lets them run during dialogs.
TEST_F(KeysAndHoverTest, ADialogTakesTheMouseAndHoldsTheKeyActionsBack) {
    constexpr int kChat = 600;
    THGameControl& control = m_game.Control();
    Send(eMove, kChest);
    control.ShowDialog(Object(eDialogs, kChat));
    ASSERT_TRUE(control.GetDialog().IsShown());
    Send(eMove, kUse);
    EXPECT_TRUE(control.GetHoverList().empty());
    EXPECT_EQ(control.GetObjectEvent()->GetCurrentObjectHandle().GetName(), "Chest");
    EXPECT_EQ(Press(0, kSymbolF1), TNames{});
    m_game.GameObject().SetBool(GameExecuteActionsDuringDialog, true, eWriteQuiet);
    EXPECT_EQ(Press(0, kSymbolF1), TNames{"Help"});
}

// The key actions may skip a text when a part skips it (command 107) or, as stored games
// have it, when a part is command 153 with the value 1.
TEST_F(KeysAndHoverTest, KeyActionsThatSkipTextsAreKnownByTheirParts) {
    AddKeyAction("Skip text", 's', 107);
    AddKeyAction("Command 153 with 1", 't', 153, 1);
    AddKeyAction("Command 153 with 0", 'u', 153, 0);
    AddKeyAction("Another command", 'v', 1);
    m_game.Control().BuildKeyActions();
    TNames skipping;
    for (const TKeyAction& key : m_game.Control().GetKeyActions()) {
        if (key.skipsText) skipping.push_back(key.action.GetName());
    }
    EXPECT_EQ(skipping, (TNames{"Skip text", "Command 153 with 1"}));
}

// Overlapping interfaces are both hovered; the first of them decides the object under the
// cursor, and leaving one starts only that one's leave action.
TEST_F(KeysAndHoverTest, LeavingOneOfTwoOverlappingInterfacesStartsOnlyItsLeaveAction) {
    TQuorvellanObject panel = Object(eInterfaces, kPanel);
    TQuorvellanObject bar = Object(eInterfaces, kTopBar);
    panel.SetLink(InterfaceLeaveAction, AddGameAction("Left the panel"), false);
    bar.SetLink(InterfaceLeaveAction, AddGameAction("Left the bar"), false);
    // The bar (100 x 20) lies over the panel's top left corner and the top of Use.
    bar.SetInt(InterfaceDisplacement, 4, eWriteQuiet);
    bar.SetPoint(InterfaceOffset, {0, 195}, eWriteQuiet);
    TQuorvellanObjectList shown;
    shown.Add(panel);
    shown.Add(bar);
    THGameControl& control = m_game.Control();
    control.GetCurrentCharacter()->SetLinks(CharacterInterfaces, shown, false);
    control.BuildCharacterInterfaces();
    control.RefreshInterfaces();
    control.LayoutInterfaces();
    struct TStep {
        const char* what;
        TPoint at;
        TNames hovered;
        std::string current;
        TNames started;
    };
    const std::vector<TStep> steps = {
        {"over Use on both", {25, 212}, {"Panel", "Top bar"}, "Use", {}},
        {"over the panel's background on both", {60, 205}, {"Panel", "Top bar"}, "", {}},
        {"over the bar alone", {60, 197}, {"Top bar"}, "", {"Left the panel"}},
        {"over the panel alone", {250, 220}, {"Panel"}, "", {"Left the bar"}},
        {"over the chest", kChest, {}, "Chest", {"Left the panel"}},
    };
    for (const TStep& step : steps) {
        SCOPED_TRACE(step.what);
        DeleteRunningActions();
        Send(eMove, step.at);
        TNames hovered;
        for (const TQuorvellanObject& interface : control.GetHoverList()) {
            hovered.push_back(interface.GetName());
        }
        EXPECT_EQ(hovered, step.hovered);
        EXPECT_EQ(control.GetObjectEvent()->GetCurrentObjectHandle().GetName(), step.current);
        EXPECT_EQ(RunningActions(), step.started);
    }
}

// Resetting the interaction forgets the object under the cursor plainly: it gets no leave
// event (it may be gone already), and the saved object and a picked item go too.
TEST_F(KeysAndHoverTest, AResetForgetsTheObjectsWithoutALeaveEvent) {
    TQuorvellanObject leave;
    m_game.Game().CreateObject(leave, eActions, Object(eObjects, kChestObject), ObjectActions);
    leave.SetName("Chest left");
    leave.SetInt(ActionExecutionType, 2, eWriteQuiet);
    THGameControl& control = m_game.Control();
    TObjectEvent& event = *control.GetObjectEvent();
    Send(eMove, kChest);
    Send(eMove, kFloor);
    EXPECT_EQ(RunningActions(), TNames{"Chest left"});
    DeleteRunningActions();
    Send(eMove, kChest);
    event.SaveCurrentObject();
    event.SetItem(Object(eObjects, kKey), true);
    control.ResetInteraction();
    EXPECT_EQ(RunningActions(), TNames{});
    EXPECT_EQ(event.GetCurrentObject(), nullptr);
    EXPECT_EQ(event.GetSavedObject(), nullptr);
    EXPECT_TRUE(m_game.GameObject().GetLink(GameCurrentObject).IsEmpty());
    EXPECT_TRUE(m_game.GameObject().GetLink(GameSavedObject).IsEmpty());
    EXPECT_TRUE(event.item.IsEmpty());
    EXPECT_TRUE(control.GetHoverList().empty());
}

// In a menu scene the game hides the interfaces from the pointer and shows no action text.
TEST_F(KeysAndHoverTest, AMenuHidesTheInterfacesAndTheActionText) {
    THGameControl& control = m_game.Control();
    control.GetScene().ShowScene(Object(eScenes, 1), 0);
    ASSERT_TRUE(control.GetScene().IsMenu());
    Send(eMove, kUse);
    EXPECT_TRUE(control.GetHoverList().empty());
    EXPECT_NE(control.GetObjectEvent()->GetCurrentObjectHandle().GetName(), "Use");
    EXPECT_EQ(control.GetObjectEvent()->GetActionText(), "");
    m_game.GameObject().SetBool(GameAutoHideInterfacesInMenu, false, eWriteQuiet);
    Send(eMove, kUse);
    EXPECT_EQ(control.GetObjectEvent()->GetCurrentObjectHandle().GetName(), "Use");
    EXPECT_EQ(control.GetObjectEvent()->GetActionText(), "");
}

}  // namespace
