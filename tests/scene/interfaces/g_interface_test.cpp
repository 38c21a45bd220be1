#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "model/table_classes/tt_condition.h"
#include "scene/buttons/g_placeholder.h"
#include "scene/buttons/h_button.h"
#include "scene/interfaces/interface_fixture.h"
#include "support/log_capture.h"
#include "support/recording_listener.h"

namespace {

using TNames = std::vector<std::string>;

class InterfaceTest : public TInventoryFixture, public ::testing::Test {};

// The inventory shows the items from the scroll position on, one per shown slot; a slot
// hidden by its condition shows none, and the slots after it show the next items. What a
// click on a slot hits must be the item drawn in it.
TEST_F(InterfaceTest, SlotsShowTheItemsFromTheScrollPositionAndAClickHitsTheItemDrawn) {
    struct TCase {
        const char* what;
        int items;
        int position;             // written to InterfaceItemsScrollPosition
        std::vector<int> hidden;  // slots hidden by their condition
        int storedPosition;
        TNames shown;
        bool up, down;
        TNames hits;  // what each of the three slots hits
    };
    const std::vector<TCase> cases = {
        {"five items at the start", 5, 0, {}, 0, {"Item 0", "Item 1", "Item 2"}, false, true,
         {"Item 0", "Item 1", "Item 2"}},
        {"five items scrolled by two", 5, 2, {}, 2, {"Item 2", "Item 3", "Item 4"}, true, false,
         {"Item 2", "Item 3", "Item 4"}},
        {"a position past the end goes to the last item", 5, 7, {}, 4, {"Item 4"}, true, false,
         {"Item 4", "Slot 1", "Slot 2"}},
        {"a negative position goes to the start", 5, -1, {}, 0,
         {"Item 0", "Item 1", "Item 2"}, false, true, {"Item 0", "Item 1", "Item 2"}},
        {"the middle slot hidden", 5, 0, {1}, 0, {"Item 0", "Item 1"}, false, true,
         {"Item 0", "", "Item 1"}},
        {"the first slot hidden, scrolled by one", 5, 1, {0}, 1, {"Item 1", "Item 2"}, true,
         true, {"", "Item 1", "Item 2"}},
        {"fewer items than slots", 2, 0, {}, 0, {"Item 0", "Item 1"}, false, false,
         {"Item 0", "Item 1", "Slot 2"}},
        {"no items", 0, 3, {}, 0, {}, false, false, {"Slot 0", "Slot 1", "Slot 2"}},
    };
    AddInventory(3);
    const std::vector<TQuorvellanObject> items = AddItems(5);
    THInterface& inventory = Build();
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.what);
        for (int slot = 0; slot < 3; ++slot) {
            SlotCondition(slot).SetBool(ConditionValue, true, eWriteSet);
        }
        for (int slot : c.hidden) SlotCondition(slot).SetBool(ConditionValue, false, eWriteSet);
        ShowItems({items.begin(), items.begin() + c.items});
        Interface().SetInt(InterfaceItemsScrollPosition, c.position, eWriteForced);
        EXPECT_EQ(Interface().GetInt(InterfaceItemsScrollPosition), c.storedPosition);
        EXPECT_EQ(ShownItems(), c.shown);
        EXPECT_EQ(IsShown(Up()), c.up);
        EXPECT_EQ(IsShown(Down()), c.down);
        for (int slot = 0; slot < 3; ++slot) {
            EXPECT_EQ(HitAt(SlotCentre(slot)), c.hits[size_t(slot)]) << "slot " << slot;
        }
        // Drawing places each shown item at the centre of the slot it hits.
        inventory.Draw();
        for (int slot = 0; slot < 3; ++slot) {
            TManagedObject* hit = inventory.FindButtonAt(SlotCentre(slot));
            auto* item = dynamic_cast<TGItem*>(hit);
            if (!item) continue;
            EXPECT_EQ(item->GetDragPosition().x, SlotCentre(slot).x) << item->GetName();
            const THButton* slotButton = inventory.GetButtons()[size_t(slot) + 1].get();
            EXPECT_EQ(inventory.FindItemSlot(*item), slotButton)
                << item->GetName();
        }
    }
}

// Items that went leave the list; the scroll position steps back by the step size until it
// is within the items again, and with a step of 0 or less it goes to the last item.
TEST_F(InterfaceTest, RemovedItemsStepTheScrollPositionBackIntoTheList) {
    struct TCase {
        int step;
        int position;
        int left;
        int expected;
    };
    const std::vector<TCase> cases = {
        {1, 4, 3, 2}, {2, 4, 3, 2}, {3, 4, 2, 1}, {5, 4, 3, 0}, {0, 4, 3, 2}, {-2, 4, 2, 1},
        {1, 4, 0, 0}, {2, 1, 3, 1},
    };
    AddInventory(2);
    const std::vector<TQuorvellanObject> items = AddItems(5);
    Build();
    for (const TCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << "step " << c.step << ", " << c.left << " left");
        ShowItems(items);
        Interface().SetInt(InterfaceScrollStepSize, c.step, eWriteQuiet);
        Interface().SetInt(InterfaceItemsScrollPosition, c.position, eWriteForced);
        ShowItems({items.begin(), items.begin() + c.left});
        EXPECT_EQ(Interface().GetInt(InterfaceItemsScrollPosition), c.expected);
        EXPECT_EQ(Runtime().GetItems().size(), size_t(c.left));
        if (c.left > 0) {
            EXPECT_TRUE(Runtime().GetItems()[size_t(c.expected)]->IsActive());
        }
    }
}

// Kept items keep their screen objects; a new list in another order is shown in that order.
TEST_F(InterfaceTest, UpdatedItemsKeepTheirScreenObjectsInTheNewOrder) {
    AddInventory(2);
    const std::vector<TQuorvellanObject> items = AddItems(3);
    Build();
    ShowItems(items);
    const TManagedObject* second = Runtime().GetItems()[1].get();
    ShowItems({items[2], items[1]});
    EXPECT_EQ(ItemName(0), "Item 2");
    EXPECT_EQ(Runtime().GetItems()[1].get(), second);
}

// The arrows scroll by the step size; the interface keeps the position within the items.
TEST_F(InterfaceTest, ArrowClicksScrollByTheStepWithinTheItems) {
    AddInventory(2);
    const std::vector<TQuorvellanObject> items = AddItems(5);
    Interface().SetInt(InterfaceScrollStepSize, 2, eWriteQuiet);
    Build();
    ShowItems(items);
    struct TStep {
        const TQuorvellanObject* arrow;
        int kind;
        int expected;
    };
    const std::vector<TStep> steps = {
        {&Down(), eObjectEventLeftClick, 2},   {&Down(), eObjectEventDoubleClick, 4},
        {&Down(), eObjectEventLeftClick, 4},   {&Up(), eObjectEventEnter, 4},
        {&Up(), eObjectEventRightClick, 4},    {&Up(), eObjectEventHoldRelease, 2},
        {&Up(), eObjectEventLeftClick, 0},     {&Up(), eObjectEventLeftClick, 0},
    };
    TObjectEvent event;
    for (const TStep& step : steps) {
        event.kind = step.kind;
        Runtime().FindButton(*step.arrow)->OnObjectEvent(&event);
        EXPECT_EQ(Interface().GetInt(InterfaceItemsScrollPosition), step.expected)
            << step.arrow->GetName() << " event " << step.kind;
    }
}

// Steps of the game at the ends of the int range stop there, and the position stays within
// the items.
TEST_F(InterfaceTest, ArrowStepsAtTheEndsOfTheIntRangeStayWithinTheItems) {
    AddInventory(2);
    const std::vector<TQuorvellanObject> items = AddItems(5);
    Build();
    ShowItems(items);
    struct TStep {
        int step;
        const TQuorvellanObject* arrow;
        int expected;
    };
    const std::vector<TStep> steps = {
        {INT32_MAX, &Down(), 4}, {INT32_MAX, &Up(), 0}, {INT32_MIN, &Up(), 4},
        {INT32_MIN, &Down(), 0},
    };
    TObjectEvent event;
    event.kind = eObjectEventLeftClick;
    for (const TStep& step : steps) {
        Interface().SetInt(InterfaceScrollStepSize, step.step, eWriteQuiet);
        Runtime().FindButton(*step.arrow)->OnObjectEvent(&event);
        EXPECT_EQ(Interface().GetInt(InterfaceItemsScrollPosition), step.expected)
            << step.arrow->GetName() << " step " << step.step;
    }
}

// The first command button is the active one when there is no standard command; a click
// makes a command active with notification of the game, the character's command quietly;
// hiding the active command moves it on to the next shown command.
TEST_F(InterfaceTest, ActiveCommandFollowsClicksAndMovesOnWhenItsButtonHides) {
    TQuorvellanObject walk = AddButton("Walk", kButtonCommand, {0, 0, 20, 20});
    TQuorvellanObject look = AddButton("Look", kButtonCommand, {20, 0, 20, 20});
    TQuorvellanObject take = AddButton("Take", kButtonCommand, {40, 0, 20, 20});
    TQuorvellanObject lookShown = AddVariable("Look shown");
    look.SetLink(ButtonCondition, lookShown, false);
    TQuorvellanObject hero = Db().Create(eCharacters, Db().GetGameObject(), GameCharacterLinks);
    Db().GetGameObject().SetLink(GameCurrentCharacter, hero, false);
    THInterface& commands = Build();
    EXPECT_EQ(Interface().GetLink(InterfaceActiveCommand), walk);
    EXPECT_EQ(commands.GetActiveCommandButton(), commands.FindButton(walk));

    TRecordingListener gameListener, heroListener;
    TQuorvellanObject game = Db().GetGameObject();
    game.AddListener(&gameListener, eEventFieldChanged);
    hero.AddListener(&heroListener, eEventFieldChanged);
    TObjectEvent click;
    click.kind = eObjectEventLeftClick;
    commands.FindButton(look)->OnObjectEvent(&click);
    EXPECT_EQ(Interface().GetLink(InterfaceActiveCommand), look);
    EXPECT_EQ(game.GetLink(GameActiveCommand), look);
    EXPECT_EQ(hero.GetLink(CharacterActiveCommand), look);
    auto count = [](const TRecordingListener& listener, int field) {
        return std::count_if(listener.calls.begin(), listener.calls.end(),
                             [&](const auto& call) { return call.fieldId == field; });
    };
    EXPECT_EQ(count(gameListener, GameActiveCommand), 1);
    EXPECT_EQ(count(heroListener, CharacterActiveCommand), 0);

    lookShown.SetBool(ConditionValue, false, eWriteSet);
    EXPECT_FALSE(IsShown(look));
    EXPECT_EQ(Interface().GetLink(InterfaceActiveCommand), take);
    EXPECT_EQ(commands.GetActiveCommandButton(), commands.FindButton(take));
    game.RemoveListener(&gameListener);
    hero.RemoveListener(&heroListener);
}

// A fade over a time moves the interface's alpha and with it that of its buttons and
// items; percentages outside 0 to 100 are held at the ends.
TEST_F(InterfaceTest, FadesMoveButtonsAndItemsAlongAndStayWithinTheirRange) {
    AddInventory(1);
    const std::vector<TQuorvellanObject> items = AddItems(1);
    Build();
    ShowItems(items);
    Interface().SetInt(InterfaceVisibility, 0, eWriteForced);
    Interface().SetInt(InterfaceTimeToDestVisibility, 1000, eWriteQuiet);
    Interface().SetInt(InterfaceDestVisibility, 150, eWriteForced);
    struct TStep {
        int elapsed;
        float alpha;
    };
    int elapsed = 0;
    const TStep steps[] = {{0, 0.0f}, {500, 0.5f}, {1000, 1.0f}, {2000, 1.0f}};
    for (const TStep& step : steps) {
        Clock().Advance(step.elapsed - elapsed);
        elapsed = step.elapsed;
        Runtime().Draw();
        EXPECT_FLOAT_EQ(Runtime().GetAlpha(), step.alpha) << step.elapsed << " ms";
        for (const auto& button : Runtime().GetButtons()) {
            button->UpdateFade();
            EXPECT_FLOAT_EQ(button->GetAlpha(), step.alpha) << button->GetName();
        }
        Runtime().GetItems()[0]->UpdateFade();
        EXPECT_FLOAT_EQ(Runtime().GetItems()[0]->GetAlpha(), step.alpha);
    }
    Interface().SetInt(InterfaceVisibility, -30, eWriteForced);
    EXPECT_FLOAT_EQ(Runtime().GetAlpha(), 0.0f);
}

// A button on a combined condition watches both variables below it: either one lays the
// interface out again. A cycle in the conditions is reported with its chain and watched no
// further, and the button still follows the evaluation.
TEST_F(InterfaceTest, ButtonsWatchTheVariablesOfTheirConditionAndReportCycles) {
    TLogCapture log(eLogWarning);
    TQuorvellanObject first = AddVariable("First");
    TQuorvellanObject second = AddVariable("Second");
    TQuorvellanObject both = AddCombined("Both", first, second);
    TQuorvellanObject button = AddButton("Take", kButtonCommand, {0, 0, 20, 20});
    button.SetLink(ButtonCondition, both, false);
    Build();
    auto* take = dynamic_cast<THButton*>(Runtime().FindButton(button));
    ASSERT_NE(take, nullptr);
    EXPECT_EQ(take->GetWatchedConditions().size(), 2u);
    for (TQuorvellanObject* variable : {&first, &second}) {
        const int refreshes = Control().hoverRefreshes;
        variable->SetBool(ConditionValue, false, eWriteSet);
        EXPECT_FALSE(take->IsActive()) << variable->GetName();
        EXPECT_EQ(Control().hoverRefreshes, refreshes + 1);
        variable->SetBool(ConditionValue, true, eWriteSet);
        EXPECT_TRUE(take->IsActive());
    }

    TQuorvellanObject a = AddCombined("A", first, first);
    TQuorvellanObject b = AddCombined("B", a, second);
    a.SetLink(ConditionCondition1, b, false);
    log.Clear();
    button.SetLink(ButtonCondition, a, true);
    const std::vector<std::string> lines = log.Lines();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0], fmt::sprintf("Warning: Condition 'A' (id: %d) has a cyclic reference: "
                                     "'A' (id: %d) - 'B' (id: %d) - 'A' (id: %d)",
                                     a.GetId().objectId, a.GetId().objectId,
                                     b.GetId().objectId, a.GetId().objectId));
    TNames watched;
    for (const TQuorvellanObject& condition : take->GetWatchedConditions()) {
        watched.push_back(condition.GetName());
    }
    EXPECT_EQ(watched, (TNames{"Second", "First"}));
    Runtime().UpdateLayout(false);
    EXPECT_EQ(take->IsActive(), TTButton(button).CheckCondition());
}

// A second arrow of one direction stays among the buttons and goes with the interface:
// none of its watching outlives it.
TEST_F(InterfaceTest, ASecondArrowOfOneDirectionGoesWithTheInterface) {
    TQuorvellanObject shown = AddVariable("Arrow shown");
    TQuorvellanObject firstUp = AddButton("Up", kButtonScrollUp, {0, 0, 8, 8});
    TQuorvellanObject secondUp = AddButton("Up again", kButtonScrollUp, {10, 0, 8, 8});
    firstUp.SetLink(ButtonCondition, shown, false);
    Build();
    EXPECT_EQ(Runtime().GetButtons().size(), 2u);
    ASSERT_NE(Runtime().FindButton(firstUp), nullptr);
    const int refreshes = Control().hoverRefreshes;
    shown.SetBool(ConditionValue, false, eWriteSet);
    EXPECT_EQ(Control().hoverRefreshes, refreshes + 1);
    DestroyRuntime();
    // A listener left behind would reach the deleted button here.
    shown.SetBool(ConditionValue, true, eWriteSet);
    firstUp.SetInt(ButtonType, kButtonScrollUp, eWriteForced);
    EXPECT_EQ(Control().hoverRefreshes, refreshes + 1);
}

// After a savegame was read the interface takes its fade and active command from its fields.
TEST_F(InterfaceTest, RestoringTakesTheFadeAndTheActiveCommandFromTheFields) {
    TQuorvellanObject walk = AddButton("Walk", kButtonCommand, {0, 0, 20, 20});
    TQuorvellanObject look = AddButton("Look", kButtonCommand, {20, 0, 20, 20});
    Build();
    Interface().SetInt(InterfaceVisibility, 30, eWriteQuiet);
    Interface().SetInt(InterfaceDestVisibility, 80, eWriteQuiet);
    Interface().SetInt(InterfaceTimeToDestVisibility, 0, eWriteQuiet);
    Interface().SetLink(InterfaceActiveCommand, look, false);
    Runtime().RestoreState();
    EXPECT_FLOAT_EQ(Runtime().GetAlpha(), 0.8f);
    EXPECT_EQ(Runtime().GetActiveCommandButton(), Runtime().FindButton(look));
    EXPECT_NE(Runtime().GetActiveCommandButton(), Runtime().FindButton(walk));
}

// A hidden interface hits nothing and hides its buttons; shown again, it lays them out.
TEST_F(InterfaceTest, AHiddenInterfaceHitsNothingAndShowsItsButtonsAgainWhenShown) {
    AddInventory(1);
    Build();
    ASSERT_EQ(HitAt(SlotCentre(0)), "Slot 0");
    Interface().SetBool(InterfaceVisible, false, eWriteSet);
    EXPECT_EQ(HitAt(SlotCentre(0)), "");
    EXPECT_FALSE(Runtime().ContainsPoint(SlotCentre(0)));
    EXPECT_FALSE(Runtime().GetButtons()[1]->IsActive());
    ASSERT_EQ(Control().layouts.size(), 1u);
    EXPECT_TRUE(Control().layouts[0].atMouse);
    Interface().SetBool(InterfaceVisible, true, eWriteSet);
    EXPECT_EQ(HitAt(SlotCentre(0)), "Slot 0");
}

}  // namespace
