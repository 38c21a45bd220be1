#include <gtest/gtest.h>

#include <string>

#include <fmt/format.h>

#include "scene/actions/action_fixture.h"
#include "scene/characters/g_character.h"
#include "scene/interaction/object_event.h"

namespace {

// How the item takes part in a click: none, in use from the inventory, or hanging on the
// cursor.
enum TItemUse { eNoItem, eItemInUse, eItemPicked };

// A door on the shown scene, the hero standing at it (or left of it), the commands "Use" and
// the standard "Look" of one interface, and a key.
class ObjectDispatchTest : public TActionFixture, public ::testing::Test {
protected:
    ObjectDispatchTest() {
        m_interface = Db().Create(eInterfaces, Game(), GameInterfaces);
        m_use = AddCommand("Use");
        m_look = AddCommand("Look");
        m_interface.SetLink(InterfaceStandardCommand, m_look, false);
        m_key = Db().Create(eObjects, Game(), GameItems);
        m_key.SetName("Key");
        m_door = AddObject("Door", {100, 50}, 10, -1);
        m_heroData = Db().Create(eCharacters, Game(), GameCharacterLinks);
        m_heroData.SetLink(CharacterScene, SceneData(), false);
        m_heroData.SetInt(CharacterDirection, 270, eWriteQuiet);
        auto hero = std::make_unique<TPlacedCharacter>(m_heroData, TPoint{100, 50});
        m_hero = hero.get();
        Control().AddCharacter(std::move(hero));
        Control().currentCharacter = m_hero;
        Game().SetLink(GameCurrentCharacter, m_heroData, false);
        Game().SetLink(GameCurrentScene, SceneData(), false);
    }

    TQuorvellanObject AddCommand(const char* name) {
        TQuorvellanObject button = Db().Create(eButtons, m_interface, InterfaceButtons);
        button.SetName(name);
        button.SetInt(ButtonType, 3, eWriteQuiet);
        return button;
    }
    // An action of the door run by that execution type, command and fixture.
    TQuorvellanObject AddDoorAction(int type, const TQuorvellanObject& command,
                                    const TQuorvellanObject& fixture) {
        TQuorvellanObject action = Db().Create(eActions, m_door, ObjectActions);
        action.SetInt(ActionExecutionType, type, eWriteQuiet);
        action.SetLink(ActionCommand, command, false);
        if (!fixture.IsEmpty()) action.SetLink(ActionFixture, fixture, false);
        return action;
    }
    TObjectEvent& Event() { return *Control().GetObjectEvent(); }
    // A left click on the door with the command active and the item as given.
    void ClickDoor(const TQuorvellanObject& command, TItemUse item) {
        Show();
        Game().SetLink(GameActiveCommand, command, false);
        m_interface.SetLink(InterfaceActiveCommand, command, false);
        Event().Reset();
        if (item != eNoItem) Event().SetItem(m_key, item == eItemPicked);
        Event().kind = eObjectEventLeftClick;
        TManagedObject* door = Scene().FindManagedObject(m_door);
        ASSERT_NE(door, nullptr);
        door->OnObjectEvent(&Event());
    }

    TQuorvellanObject m_interface, m_use, m_look, m_key, m_door, m_heroData;
    TPlacedCharacter* m_hero = nullptr;
};

// After a click that the door answered, the command goes back to the standard one always
// (0), never (1) or only when an action ran (2); the item in use goes with the click, the
// one on the cursor only with the command.
TEST_F(ObjectDispatchTest, TheCommandBehaviourDecidesWhetherTheStandardCommandReturns) {
    const struct {
        int behaviour;
        TItemUse item;
        bool hasAction;
        bool commandReturns;
        bool itemStays;
    } cases[] = {
        {0, eNoItem, true, true, false},      {1, eNoItem, true, false, false},
        {2, eNoItem, true, true, false},      {0, eNoItem, false, true, false},
        {1, eNoItem, false, false, false},    {2, eNoItem, false, false, false},
        {0, eItemInUse, true, true, false},   {1, eItemInUse, true, false, false},
        {2, eItemInUse, false, false, false}, {0, eItemPicked, true, true, false},
        {1, eItemPicked, true, false, true},  {2, eItemPicked, false, false, true},
    };
    const int typeFor[] = {17, 17, 20};
    for (const auto& c : cases) {
        SCOPED_TRACE(fmt::format("behaviour {} item {} action {}", c.behaviour, int(c.item),
                                 c.hasAction));
        DeleteRunningActions();
        TQuorvellanObjectList none;
        m_door.SetLinks(ObjectActions, none, false);
        Game().SetInt(GameCommandBehaviour, c.behaviour, eWriteQuiet);
        const TQuorvellanObject action =
            c.hasAction ? AddDoorAction(typeFor[c.item], m_use,
                                        c.item == eNoItem ? TQuorvellanObject() : m_key)
                        : TQuorvellanObject();
        ClickDoor(m_use, c.item);
        EXPECT_EQ(FindRunningDataAction(action) != nullptr, c.hasAction);
        EXPECT_EQ(m_interface.GetLink(InterfaceActiveCommand), c.commandReturns ? m_look : m_use);
        EXPECT_EQ(Event().item == m_key, c.itemStays);
        Event().ReleaseItem(false);
    }
}

// An immediate action turns the hero towards the door when the game asks for it.
TEST_F(ObjectDispatchTest, AnImmediateActionAlignsTheCharacterOnlyWhenTheGameAsks) {
    for (const bool align : {false, true}) {
        SCOPED_TRACE(align);
        m_hero->SetInt(CharacterDirection, 270, eWriteQuiet);
        m_hero->MoveTo({0, 50});
        Game().SetBool(GameAlignCharacterOnImExecution, align, eWriteQuiet);
        AddDoorAction(17, m_use, {});
        ClickDoor(m_use, eNoItem);
        EXPECT_EQ(m_hero->GetInt(CharacterDirection), align ? 360 : 270);
    }
}

// An action for any object that would need the walk does not end the search: a later
// action that runs at once still runs, and the hero stays. Alone, it walks the hero to the
// door, and the click stored for the walk runs it on arrival. Near the door it runs at once
// and ends the search.
TEST_F(ObjectDispatchTest, AnAnyObjectActionThatNeedsTheWalkLetsTheSearchGoOn) {
    const struct {
        const char* what;
        TItemUse item;
        int anyType;    // 0: no action for any object
        int laterType;  // 0: no later action; its fixture is the key
        bool near;
        const char* runs;  // "any", "later" or ""
        bool walks;
    } cases[] = {
        {"used with a command, a later immediate action", eItemInUse, 6, 17, false, "later", false},
        {"dropped, a later immediate action", eItemPicked, 25, 20, false, "later", false},
        {"used with a command, alone", eItemInUse, 6, 0, false, "", true},
        {"dropped, alone", eItemPicked, 25, 0, false, "", true},
        {"near, the action for any object first", eItemInUse, 6, 17, true, "any", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        DeleteRunningActions();
        TQuorvellanObjectList none;
        m_door.SetLinks(ObjectActions, none, false);
        m_heroData.ClearLink(CharacterDestinationObject, false);
        m_hero->MoveTo(c.near ? TPoint{100, 50} : TPoint{0, 50});
        TQuorvellanObject anyAction = AddDoorAction(c.anyType, m_use, {});
        anyAction.SetLinkAny(ActionFixture, false);
        const TQuorvellanObject later =
            c.laterType ? AddDoorAction(c.laterType, m_use, m_key) : TQuorvellanObject();
        ClickDoor(m_use, c.item);
        const std::string runs = FindRunningDataAction(anyAction)   ? "any"
                                 : !later.IsEmpty() && FindRunningDataAction(later) ? "later"
                                                                                    : "";
        EXPECT_EQ(runs, c.runs);
        EXPECT_EQ(m_heroData.GetLink(CharacterDestinationObject) == m_door, c.walks);
        if (c.walks) {
            // The hero arrives; the click stored for the walk is sent again.
            m_hero->MoveTo({100, 50});
            Game().SetLink(GameActiveCommand, m_look, false);
            Event().ExecuteDestination(Scene().FindManagedObject(m_door));
            EXPECT_NE(FindRunningDataAction(anyAction), nullptr);
        }
        Event().ReleaseItem(false);
    }
}

// In a menu only the plain click, double click, long press and right click of type 7, 13,
// 15 and 16 run; the right click's own action (type 0) is the playable scenes'.
TEST_F(ObjectDispatchTest, AMenuSceneAnswersOnlyItsOwnKeys) {
    for (const bool menu : {false, true}) {
        SCOPED_TRACE(menu);
        DeleteRunningActions();
        TQuorvellanObject scene = SceneData();
        scene.SetBool(SceneIsMenu, menu, eWriteQuiet);
        TQuorvellanObjectList none;
        m_door.SetLinks(ObjectActions, none, false);
        const TQuorvellanObject playable = AddDoorAction(0, {}, {});
        const TQuorvellanObject inMenu = AddDoorAction(16, {}, {});
        Show();
        Game().SetLink(GameActiveCommand, m_look, false);
        Event().Reset();
        Event().kind = eObjectEventRightClick;
        Scene().FindManagedObject(m_door)->OnObjectEvent(&Event());
        EXPECT_EQ(FindRunningDataAction(playable) != nullptr, !menu);
        EXPECT_EQ(FindRunningDataAction(inMenu) != nullptr, menu);
    }
}

}  // namespace
