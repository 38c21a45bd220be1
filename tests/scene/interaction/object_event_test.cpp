/*
 * Drives the control's object event record through hover changes, saved objects, walks to an
 * object, items in use and the hit test filter. Recording objects append what they receive to one
 * shared log, which is compared with the expected sequence. The game object's links are checked
 * beside it, because the record mirrors its state there. A command has to be linked to the game
 * before the record is reset, since the reset is what brings it into the record. The mapping from
 * mouse button kinds to event kinds is tested separately, without the fixture.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "scene/interaction/object_event.h"
#include "scene/scene_fixture.h"

namespace {

// A screen object that records the object events it receives, with the record's state.
class TRecordingObject : public TManagedObject {
public:
    // Holds values copied at the moment of receipt. The record is reused and changes after each
    // send, so a stored pointer to it would show its latest state for every entry.
    struct TReceived {
        std::string object;
        int kind;
        std::string command;
        // Empty when no item is in use.
        std::string item;
        bool picked;
    };

    // The log is held by reference and must outlive the object.
    TRecordingObject(const TQuorvellanObject& data, std::vector<TReceived>& log)
        : TManagedObject(data), m_log(log) {}

    void OnObjectEvent(TObjectEvent* event) override {
        m_log.push_back({GetName(), event->kind, event->command.GetName(), event->item.GetName(),
                         event->itemPicked});
    }
    std::string GetDisplayName() const override { return GetName(); }

private:
    std::vector<TReceived>& m_log;
};

// Has to stay in the namespace of the type: the comparison inside std::vector finds it through
// argument-dependent lookup, as the test library does with PrintTo below.
bool operator==(const TRecordingObject::TReceived& a, const TRecordingObject::TReceived& b) {
    return a.object == b.object && a.kind == b.kind && a.command == b.command &&
           a.item == b.item && a.picked == b.picked;
}

void PrintTo(const TRecordingObject::TReceived& r, std::ostream* out) {
    *out << r.object << " kind " << r.kind << " [" << r.command << ", " << r.item
         << (r.picked ? ", picked" : "") << "]";
}

using TReceived = TRecordingObject::TReceived;

// The scene fixture is a base class, so its database is already usable when the constructor body
// below creates the interface, its buttons and the item.
class ObjectEventTest : public TSceneFixture, public ::testing::Test {
protected:
    ObjectEventTest() {
        m_interface = Db().Create(eInterfaces, Db().GetGameObject(), GameInterfaces);
        m_use = AddCommand("Use");
        m_look = AddCommand("Look");
        // Look is the interface's standard command and Use is an ordinary one. Tests still choose
        // the active command themselves through Activate.
        m_interface.SetLink(InterfaceStandardCommand, m_look, false);
        m_key = Db().Create(eObjects, Db().GetGameObject(), GameItems);
        m_key.SetName("Key");
    }

    TQuorvellanObject AddCommand(const char* name) {
        TQuorvellanObject button = Db().Create(eButtons, m_interface, InterfaceButtons);
        button.SetName(name);
        button.SetInt(ButtonType, 3, eWriteQuiet);
        return button;
    }
    // The caller owns the result. Destroying it is how a test makes a screen object go away.
    std::unique_ptr<TRecordingObject> Object(const char* name) {
        TQuorvellanObject data = AddObject(name, {0, 0}, 10, -1);
        return std::make_unique<TRecordingObject>(data, m_received);
    }
    TObjectEvent& Event() { return *Control().GetObjectEvent(); }
    TQuorvellanObject Game() { return Db().GetGameObject(); }
    // The order matters: the link is written first, then the reset takes it over. With the calls
    // swapped the record would keep the previous command.
    void Activate(const TQuorvellanObject& command) {
        Game().SetLink(GameActiveCommand, command, false);
        Event().Reset();
    }

    TQuorvellanObject m_interface;
    TQuorvellanObject m_use;
    TQuorvellanObject m_look;
    TQuorvellanObject m_key;
    // Shared by all recording objects, so the order of events across different objects is kept. As
    // a fixture member it outlives the objects that a test body creates.
    std::vector<TReceived> m_received;
};

// Moving from one object straight to another: a leave for the first, then an enter for the
// second, each a copy of the record; the same object again sends nothing.
TEST_F(ObjectEventTest, AHoverChangeSendsLeaveThenEnterAndMirrorsTheCurrentObject) {
    auto door = Object("Door");
    auto chest = Object("Chest");
    Activate(m_use);
    Event().SetCurrentObject(door.get());
    Event().SetCurrentObject(chest.get());
    Event().SetCurrentObject(chest.get());
    Event().SetCurrentObject(nullptr);
    // Four calls give four entries: Door's enter, then Door's leave and Chest's enter from the
    // second call, nothing from the repeated Chest, and Chest's leave from the null pointer.
    EXPECT_EQ(m_received, (std::vector<TReceived>{{"Door", eObjectEventEnter, "Use", "", false},
                                                  {"Door", eObjectEventLeave, "Use", "", false},
                                                  {"Chest", eObjectEventEnter, "Use", "", false},
                                                  {"Chest", eObjectEventLeave, "Use", "", false}}));
    // The kind is set for the send only and is back at none afterwards.
    EXPECT_EQ(Event().kind, eObjectEventNone);
    EXPECT_TRUE(Game().GetLink(GameCurrentObject).IsEmpty());
    Event().SetCurrentObject(door.get());
    EXPECT_EQ(Game().GetLink(GameCurrentObject), *door);
}

// An object that goes is neither current nor saved any more: the action text no longer
// names it, and nothing is sent to it.
TEST_F(ObjectEventTest, AnObjectThatGoesIsForgottenAsCurrentAndAsSavedObject) {
    auto chest = Object("Chest");
    Activate(m_look);
    Event().SetCurrentObject(chest.get());
    Event().SaveCurrentObject();
    EXPECT_EQ(Game().GetLink(GameSavedObject), *chest);
    EXPECT_EQ(Event().GetActionText(), "Chest");
    // No call tells the record about this, so the destruction of the object itself must clear both
    // pointers and the game's link. Otherwise the calls below would reach a deleted object.
    chest.reset();
    EXPECT_EQ(Event().GetCurrentObject(), nullptr);
    EXPECT_EQ(Event().GetSavedObject(), nullptr);
    EXPECT_TRUE(Game().GetLink(GameCurrentObject).IsEmpty());
    EXPECT_EQ(Event().GetActionText(), "");
    // With neither a current nor a saved object left, this call and the next must do nothing.
    Event().SendEvent(eObjectEventLeftClick);
    Event().ActivateSavedObject();
    EXPECT_EQ(m_received.size(), 1u);  // the enter when it became current
}

// The saved object is named in preference to the current one and is clicked when it is
// activated; the current one gets a leave first.
TEST_F(ObjectEventTest, TheSavedObjectIsPreferredAndActivatedWithALeaveForTheCurrentOne) {
    auto door = Object("Door");
    auto chest = Object("Chest");
    Activate(m_look);
    Event().SetCurrentObject(door.get());
    Event().SaveCurrentObject();
    // Door was saved while it was current. Moving on to Chest makes the saved and the current
    // object differ, which is what the preference needs to show.
    Event().SetCurrentObject(chest.get());
    EXPECT_EQ(Event().GetActionText(), "Door");
    // Drops the enter and leave events of the setup, so that only those of the activation are
    // compared.
    m_received.clear();
    Event().ActivateSavedObject();
    EXPECT_EQ(m_received,
              (std::vector<TReceived>{{"Chest", eObjectEventLeave, "Look", "", false},
                                      {"Door", eObjectEventLeftClick, "Look", "", false}}));
    // Activation also makes the saved object the current one.
    EXPECT_EQ(Game().GetLink(GameCurrentObject), *door);
}

// The pending command of a walk: what was stored when the walk began runs on arrival, for
// the executing character only, even when the player changed the command meanwhile.
TEST_F(ObjectEventTest, AnArrivalRunsTheCommandStoredWhenTheWalkBegan) {
    auto chest = Object("Chest");
    TQuorvellanObject heroData = Db().Create(eCharacters, Game(), GameCharacterLinks);
    TQuorvellanObject otherData = Db().Create(eCharacters, Game(), GameCharacterLinks);
    // The control takes ownership, and the returned reference gives the pointer that the arrival
    // calls need.
    TGCharacter& hero =
        Control().AddCharacter(std::make_unique<TPlacedCharacter>(heroData, TPoint{}));
    TGCharacter& other =
        Control().AddCharacter(std::make_unique<TPlacedCharacter>(otherData, TPoint{}));
    heroData.SetLink(CharacterScene, SceneData(), false);
    Game().SetLink(GameCurrentCharacter, heroData, false);
    Game().SetLink(GameCurrentScene, SceneData(), false);
    Show();
    Activate(m_use);
    // The record has taken the game's current character over. The arrival checks depend on this,
    // so the test stops here if it failed.
    ASSERT_EQ(Event().character, &hero);
    Event().SetItem(m_key, true);
    // StoreDestination is called while the record describes a click, and the same kind is expected
    // on arrival.
    Event().kind = eObjectEventLeftClick;
    Event().StoreDestination(Game());
    EXPECT_EQ(Game().GetLink(GameDestinationCommand), m_use);
    EXPECT_EQ(Game().GetLink(GameDestinationItem), m_key);

    // From here the live record differs from what was stored: no item, and Look in place of Use.
    // Whatever is executed later with Use and Key can only come from the stored destination.
    Event().ReleaseItem(false);
    Activate(m_look);
    // Two arrivals that must run nothing: a character that is not the executing one, and the
    // executing one arriving at no object. Both must also leave the stored command in place,
    // because it is executed right after.
    Event().OnCharacterArrived(&other, *chest);
    Event().OnCharacterArrived(&hero, TQuorvellanObject());
    EXPECT_TRUE(m_received.empty());
    Event().ExecuteDestination(chest.get());
    EXPECT_EQ(m_received,
              (std::vector<TReceived>{{"Chest", eObjectEventLeftClick, "Use", "Key", true}}));
    // The reset afterwards keeps the item that hangs on the cursor.
    EXPECT_EQ(Event().kind, eObjectEventNone);
    // The command returns to the one active in the game, while Key, restored as a picked item,
    // survives the reset.
    EXPECT_EQ(Event().command, m_look);
    EXPECT_EQ(Event().item, m_key);
}

// A reset drops the item in use unless it hangs on the cursor; only ReleaseItem drops that.
TEST_F(ObjectEventTest, AResetKeepsAPickedItemAndReleaseDropsIt) {
    struct TCase {
        bool pickUp;
        bool itemAfterReset;
    };
    for (const TCase& c : {TCase{false, false}, TCase{true, true}}) {
        SCOPED_TRACE(c.pickUp ? "picked" : "in use");
        // The control and its counters live on through both cases, so each case compares
        // differences from its own start.
        const int dragged = Control().draggedItems;
        const int dropped = Control().droppedItems;
        Event().SetItem(m_key, c.pickUp);
        EXPECT_EQ(Control().draggedItems, dragged + (c.pickUp ? 1 : 0));
        // The link is written for an item in use as well as for a picked one.
        EXPECT_EQ(Game().GetLink(GameUsedItem), m_key);
        Event().Reset();
        EXPECT_EQ(!Event().item.IsEmpty(), c.itemAfterReset);
        EXPECT_EQ(!Game().GetLink(GameUsedItem).IsEmpty(), c.itemAfterReset);
        Event().ReleaseItem(true);
        EXPECT_TRUE(Event().item.IsEmpty());
        EXPECT_FALSE(Event().itemPicked);
        EXPECT_TRUE(Game().GetLink(GameUsedItem).IsEmpty());
        // One drop is counted for each case, including the one whose item the reset had already
        // removed.
        EXPECT_EQ(Control().droppedItems - dropped, 1);
    }
}

// What the scene's hit test may find for the active command. An unknown ButtonUse counts
// as no command: objects count and characters do not.
TEST_F(ObjectEventTest, TheHitTestFilterFollowsTheCommandsUse) {
    struct TCase {
        const char* what;
        int use;  // -1: no command
        bool onCurrentCharacter;
        // The last flag tells whether the current character is left out of the search.
        bool objects, characters, excludesCurrent;
    };
    const std::vector<TCase> cases = {
        {"no command", -1, false, true, false, false},
        {"all", 0, false, true, true, true},
        {"all, the current character too", 0, true, true, true, false},
        {"characters", 1, false, false, true, true},
        {"characters, the current one too", 1, true, false, true, false},
        {"objects", 2, false, true, false, false},
        {"objects, flag ignored", 2, true, true, false, false},
        {"unknown use", 7, false, true, false, false},
    };
    TQuorvellanObject hero = Db().Create(eCharacters, Game(), GameCharacterLinks);
    Game().SetLink(GameCurrentCharacter, hero, false);
    // The cases share one button, so both of its fields are written again each time and nothing
    // carries over from the case before.
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.use < 0) {
            Game().ClearLink(GameActiveCommand, false);
        } else {
            m_use.SetInt(ButtonUse, c.use, eWriteQuiet);
            m_use.SetBool(ButtonUseOnCurrentCharacter, c.onCurrentCharacter, eWriteQuiet);
            Game().SetLink(GameActiveCommand, m_use, false);
        }
        Event().Reset();
        TSceneHitTestFilter filter;
        // The filter starts with the opposite of the result for no command and with an unrelated
        // excluded object. A field that GetHitTestFilter left untouched would therefore show up as
        // a mismatch.
        filter.objects = false;
        filter.characters = true;
        filter.excludedCharacter = m_key;
        Event().GetHitTestFilter(Game(), filter);
        EXPECT_EQ(filter.objects, c.objects);
        EXPECT_EQ(filter.characters, c.characters);
        EXPECT_EQ(filter.excludedCharacter == hero, c.excludesCurrent);
        // Not excluding the current character is not enough: the preset object must have been
        // cleared too.
        if (!c.excludesCurrent) {
            EXPECT_TRUE(filter.excludedCharacter.IsEmpty());
        }
    }
}

// Values without a click meaning, here 2, 5 and the negative -1, must give no event instead of
// being passed through as an event kind.
TEST(MouseButtonToEventTypeTest, ReleaseKindsBecomeClickEvents) {
    const std::vector<std::pair<int, int>> cases = {
        {0, eObjectEventLeftClick}, {1, eObjectEventRightClick}, {2, eObjectEventNone},
        {3, eObjectEventDoubleClick}, {4, eObjectEventHoldRelease}, {5, eObjectEventNone},
        {-1, eObjectEventNone}};
    for (const auto& [kind, event] : cases) EXPECT_EQ(MouseButtonToEventType(kind), event) << kind;
}

}  // namespace
