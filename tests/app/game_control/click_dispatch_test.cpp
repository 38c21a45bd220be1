/*
 * Sends mouse input to a freshly started fixture game and checks four results: which actions run,
 * which object the hero heads for, which point he heads for, and which command is active. Each
 * table case starts its own game, moves the pointer, changes the state, clicks and then compares
 * all four, so an unwanted side effect fails a case as surely as a missing one. A second test
 * docks a bar at the top and checks that the clicked screen point is turned into a scene point.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/cursor_control/cursor_control.h"
#include "app/game_control/fixture_input.h"
#include "graphics/render_printers.h"

namespace {

using namespace FixtureInput;
using TNames = std::vector<std::string>;

// Written as the hero's destination before each case and expected again afterwards when nothing
// should make him walk; any walk would overwrite it.
constexpr TPoint kNoWalk{-1, -1};

// The fixture game with the game's click actions set and the hero in the hall, far from
// the chest.
class TClickGame : public TFixtureInput {
public:
    // Must succeed before the other helpers are used. All five click actions are linked here, yet
    // linking alone starts none of them: the plain left click case expects only the chest's
    // action. The writes are made without notification, so the setup itself sets off no handler.
    bool Begin() {
        if (!Start()) return false;
        TQuorvellanObject game = m_game.GameObject();
        game.SetLink(GameLeftClickAction, AddGameAction("Left click action"), false);
        game.SetLink(GameLeftDblClickAction, AddGameAction("Double click action"), false);
        game.SetLink(GameLeftHoldAction, AddGameAction("Hold action"), false);
        game.SetLink(GameLeftHoldingAction, AddGameAction("Holding action"), false);
        game.SetLink(GameRightClickAction, AddGameAction("Right click action"), false);
        Hero().SetLink(CharacterScene, Object(eScenes, 0), false);
        // Replaces whatever destination the start of the game left, quietly, so that the marker is
        // stored without the hero setting out for it.
        Hero().SetPoint(CharacterDestination, kNoWalk, eWriteQuiet);
        // The hero is the one to carry the commands out now that it stands on the scene.
        m_game.Control().GetObjectEvent()->Reset();
        return true;
    }

    TGCharacter& Hero() { return *m_game.Control().GetCurrentCharacter(); }
    // Gives an empty name when the link is cleared, which the case without an active command
    // expects.
    std::string Command() { return m_game.GameObject().GetLink(GameActiveCommand).GetName(); }
};

// Who gets a click, by the game's click settings: the game's own click actions, the object
// under the cursor, or the hero's walk.
TEST(ClickDispatchTest, TheClickSettingsDecideWhoGetsTheClick) {
    // One click and its expected outcome. The started names are compared in order, so the game's
    // own action has to come before the object's.
    struct TCase {
        const char* what;
        TInput click;
        TPoint at;
        std::function<void(TClickGame&)> before;
        TNames started;
        std::string walkTo;  // the object the hero walks to; "" for none
        std::string command;
        // Compared only when walkTo is empty; otherwise the chest's position is the expected
        // point.
        TPoint walkPoint = kNoWalk;  // the point the hero walks to
    };
    // Field and value are captured by copy because the returned function runs long after this call
    // has ended.
    auto setting = [](int field, int value) {
        return [=](TClickGame& t) { t.m_game.GameObject().SetInt(field, value, eWriteQuiet); };
    };
    auto none = [](TClickGame&) {};
    // A number does not mean the same in every setting: 3 starts the game's action alone for a
    // double click, a long press and a right click, but starts no game action for a left click or
    // for a long press just reached.
    const std::vector<TCase> cases = {
        {"left", eLeft, kChest, none, {"Look at chest"}, "", "Look"},
        {"left with its action", eLeft, kChest, setting(GameLeftMouseClick, 4),
         {"Left click action", "Look at chest"}, "", "Look"},
        {"left with 3: only 4 starts the left click's action", eLeft, kChest,
         setting(GameLeftMouseClick, 3), {"Look at chest"}, "", "Look"},
        {"double, tried as a left click", eDouble, kChest, none, {"Look at chest"}, "", "Look"},
        {"double, its action only", eDouble, kChest, setting(GameLeftMouseDblClick, 3),
         {"Double click action"}, "", "Look"},
        {"double, its action and the object", eDouble, kChest, setting(GameLeftMouseDblClick, 4),
         {"Double click action", "Look at chest"}, "", "Look"},
        {"long press, its action only", eHoldRelease, kChest, setting(GameLeftMouseHold, 3),
         {"Hold action"}, "", "Look"},
        {"long press, its action and the object", eHoldRelease, kChest,
         setting(GameLeftMouseHold, 4), {"Hold action", "Look at chest"}, "", "Look"},
        {"the long press reached, its action", eHold, kChest, setting(GameLeftMouseHolding, 4),
         {"Holding action"}, "", "Look"},
        {"the long press reached, only 4 starts its action", eHold, kChest,
         setting(GameLeftMouseHolding, 3), {}, "", "Look"},
        {"right: the chest has no right-click action, so the hero goes there", eRight, kChest,
         none, {}, "Chest", "Look"},
        {"right, its action only", eRight, kChest, setting(GameRightMouseClick, 3),
         {"Right click action"}, "", "Look"},
        {"right, its action and the object", eRight, kChest, setting(GameRightMouseClick, 4),
         {"Right click action"}, "Chest", "Look"},
        {"right back to the standard command", eRight, kChest,
         [](TClickGame& t) {
             t.m_game.GameObject().SetInt(GameRightMouseClick, 1, eWriteQuiet);
             // Written on the panel with notification, which carries the command over to the game:
             // the later case with the same write ends with Use active. Here the right click then
             // has to bring Look back.
             t.Object(eInterfaces, kPanel)
                 .SetLink(InterfaceActiveCommand, t.Object(eButtons, kUseCommand), true);
         },
         {}, "", "Look"},
        {"right to the next command, round to the first", eRight, kChest,
         setting(GameRightMouseClick, 2), {}, "", "Use"},
        {"right with no active command does nothing", eRight, kChest,
         [](TClickGame& t) {
             t.m_game.GameObject().SetInt(GameRightMouseClick, 2, eWriteQuiet);
             // Setting 2 would otherwise move on to the next command, as in the case before.
             t.m_game.GameObject().ClearLink(GameActiveCommand, false);
         },
         {}, "", ""},
        {"right drops a picked item and does nothing else", eRight, kChest,
         [](TClickGame& t) {
             // With 3 and no item in hand this click would start the right click action, so the
             // empty list shows that dropping the item uses up the click.
             t.m_game.GameObject().SetInt(GameRightMouseClick, 3, eWriteQuiet);
             t.m_game.Control().GetObjectEvent()->SetItem(t.Object(eObjects, kKey), true);
         },
         {}, "", "Look"},
        {"locked while the hero plays an animation", eLeft, kChest,
         [](TClickGame& t) {
             // Lock 1 holds in animation state 4 but not in state 5, the talking of the next case;
             // lock 2 holds in state 5 too.
             t.m_game.GameObject().SetInt(GameDisableInteractionDuringAnim, 1, eWriteQuiet);
             t.Hero().SetInt(CharacterAnimState, 4, eWriteQuiet);
         },
         {}, "", "Look"},
        {"not locked by talking under lock 1", eLeft, kChest,
         [](TClickGame& t) {
             t.m_game.GameObject().SetInt(GameDisableInteractionDuringAnim, 1, eWriteQuiet);
             t.Hero().SetInt(CharacterAnimState, 5, eWriteQuiet);
         },
         {"Look at chest"}, "", "Look"},
        {"locked by talking under lock 2", eDouble, kChest,
         [](TClickGame& t) {
             t.m_game.GameObject().SetInt(GameDisableInteractionDuringAnim, 2, eWriteQuiet);
             // Without the lock this would start the double click action, so the case shows that
             // the game's own actions are locked as well, not just the object's.
             t.m_game.GameObject().SetInt(GameLeftMouseDblClick, 3, eWriteQuiet);
             t.Hero().SetInt(CharacterAnimState, 5, eWriteQuiet);
         },
         {}, "", "Look"},
        {"with the cursor hidden a click only skips a text", eLeft, kChest,
         [](TClickGame& t) {
             t.m_game.Control().GetCursorControl()->SetVisible(false);
             // With the cursor visible, 4 would start both the game's action and the chest's;
             // neither may run here.
             t.m_game.GameObject().SetInt(GameLeftMouseClick, 4, eWriteQuiet);
         },
         {}, "", "Look"},
        {"a walk-through chest is walked through", eLeft, kChest,
         [](TClickGame& t) {
             // The hero goes to the clicked point itself, with no destination object, and the
             // chest's Look action does not start.
             t.Object(eObjects, kChestObject).SetBool(ObjectIsWalkable, true, eWriteQuiet);
         },
         {}, "", "Look", kChest},
        {"but not with another command", eLeft, kChest,
         [](TClickGame& t) {
             t.Object(eObjects, kChestObject).SetBool(ObjectIsWalkable, true, eWriteQuiet);
             // With Use active the same chest is a target again: the hero heads for the object's
             // position instead of the clicked point.
             t.Object(eInterfaces, kPanel)
                 .SetLink(InterfaceActiveCommand, t.Object(eButtons, kUseCommand), true);
         },
         {}, "Chest", "Use"},
        {"left on the floor walks there", eLeft, kFloor, none, {}, "", "Look", kFloor},
        {"the panel's background is no floor", eLeft, kPanelBackground, none, {}, "", "Look"},
        {"the floor with the left click's action", eLeft, kFloor,
         setting(GameLeftMouseClick, 4), {"Left click action"}, "", "Look", kFloor},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.what);
        // A new game for each case keeps settings, commands and running actions from leaking into
        // the next.
        TClickGame t;
        ASSERT_TRUE(t.Begin());
        // The pointer reaches its place before the state changes, so the move is handled while the
        // cursor is still visible and nothing is locked.
        t.Send(eMove, c.at);
        c.before(t);
        t.Send(c.click, c.at);
        EXPECT_EQ(t.RunningActions(), c.started);
        EXPECT_EQ(t.Hero().GetLink(CharacterDestinationObject).GetName(), c.walkTo);
        // A walk to an object heads for the object's position.
        const TPoint walkPoint = c.walkTo.empty()
                                     ? c.walkPoint
                                     : t.Object(eObjects, kChestObject).GetPoint(ObjectPosition);
        EXPECT_EQ(t.Hero().GetPoint(CharacterDestination), walkPoint);
        EXPECT_EQ(t.Command(), c.command);
    }
}

// The scene's own point under the pointer is where the hero walks: a bar docked at the top
// moves the scene down.
TEST(ClickDispatchBelowABarTest, AClickOnTheFloorWalksToTheScenePointUnderThePointer) {
    TClickGame t;
    ASSERT_TRUE(t.Begin());
    TQuorvellanObject bar = t.Object(eInterfaces, 501);
    bar.SetInt(InterfaceDisplacement, 0, eWriteQuiet);
    TQuorvellanObjectList shown;
    shown.Add(bar);
    THGameControl& control = t.m_game.Control();
    // Set without notification, so the three calls below rebuild, refresh and lay out the
    // interfaces by hand before the origin is read.
    control.GetCurrentCharacter()->SetLinks(CharacterInterfaces, shown, false);
    control.BuildCharacterInterfaces();
    control.RefreshInterfaces();
    control.LayoutInterfaces();
    // Checked first, because without the shift of 20 the last expectation would not test the
    // conversion.
    ASSERT_EQ(control.GetScene().GetOrigin(), (TPoint{0, 20}));
    t.Send(eMove, kFloor);
    t.Send(eLeft, kFloor);
    // The scene point is the screen point less the scene's origin: a click 100 down the screen
    // lies 80 down the scene.
    EXPECT_EQ(t.Hero().GetPoint(CharacterDestination), (TPoint{kFloor.x, kFloor.y - 20}));
}

}  // namespace
