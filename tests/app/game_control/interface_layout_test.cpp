/*
 * Loads a small game of 320 x 240, docks or places its interfaces, and compares the result with
 * pixel values worked out by hand. Placements go in through the model's interface objects; the
 * game control then builds, refreshes and lays out the current character's interfaces. Results
 * come back from three places: the position from the model object, the view size from the runtime
 * interface, and the remaining room from the scene's origin and view size. Except where a test
 * needs a game without a character, the game has to be started before anything is placed, as the
 * interfaces hang on the current character.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/loaded_game.h"
#include "graphics/render_printers.h"
#include "model/core/quorvellan_object_list.h"
#include "model/core/value_kind.h"
#include "model/schema/game_schema_names.h"
#include "scene/buttons/h_button.h"
#include "scene/interfaces/g_interface.h"
#include "support/log_capture.h"

namespace {

// InterfaceDisplacement.
constexpr int kTop = 0;
constexpr int kBottom = 1;
constexpr int kLeft = 2;
constexpr int kRight = 3;
constexpr int kAbsolute = 4;
constexpr int kFree = 5;

// The fixture game's interfaces placed by these tests, with the sizes of their pictures:
// the top bar 100 x 20, the side bar 40 x 60 and the panel 320 x 40.
constexpr int kTopBar = 501;
constexpr int kSideBar = 502;
constexpr int kPanel = 500;

struct TPlacement {
    int interface;
    int displacement;
    // The room a docked interface takes from the scene, not its drawn size; -1 takes the picture's
    // own extent. The top bar takes 20 rows with -1 and 50 with 50, but is 100 x 20 either way.
    int size = -1;
    // Counts for absolute and free placement only. For a free interface it is the point inside the
    // picture that lands under the mouse.
    TPoint offset = {};
    bool visible = true;
};

struct TPlaced {
    TPoint position;
    TRenderSize view;
};

class InterfaceLayoutTest : public ::testing::Test {
protected:
    // A resolution is a whole XML element that takes the place of the default one. The searched
    // text must match the fixture's XML exactly, since replace() throws when find() returns npos.
    // The project is written before loading, which is when the size is read.
    void Init(const std::string& resolution = "") {
        if (!resolution.empty()) {
            std::string project = FixtureGame::Xml();
            const std::string from = "<GameWindowResolution x=\"320\" y=\"240\"/>";
            project.replace(project.find(from), from.size(), resolution);
            m_game.WriteProject(project);
        }
        ASSERT_TRUE(m_game.LoadAndInit());
        m_game.Control().RegisterHandler();
        m_game.Control().StartGame();
    }

    TQuorvellanObject Object(int32_t table, int32_t id) {
        TQuorvellanObject object;
        // EXPECT rather than ASSERT, because ASSERT cannot be used in a function that returns a
        // value: a failed lookup marks the test as failed and the object is still returned.
        EXPECT_TRUE(m_game.Game().GetObject({id, table}, object, true));
        return object;
    }

    // Hero shows exactly these interfaces, placed as given; then the layout runs. A character's
// interfaces are in the order of the interfaces' own order values: the panel, the top bar,
// the side bar.
    void Show(const std::vector<TPlacement>& placements, bool atMouse = false) {
        TQuorvellanObjectList list;
        for (const TPlacement& p : placements) {
            TQuorvellanObject interface = Object(eInterfaces, p.interface);
            interface.SetInt(InterfaceDisplacement, p.displacement, eWriteQuiet);
            interface.SetInt(InterfaceSize, p.size, eWriteQuiet);
            interface.SetPoint(InterfaceOffset, p.offset, eWriteQuiet);
            // Written last and with eWriteSet: for a free interface this write alone triggers the
            // placing, as the test at the end relies on, so displacement, size and offset have to
            // be in place before it.
            interface.SetBool(InterfaceVisible, p.visible, eWriteSet);
            list.Add(interface);
        }
        THGameControl& control = m_game.Control();
        control.GetCurrentCharacter()->SetLinks(CharacterInterfaces, list, false);
        control.BuildCharacterInterfaces();
        control.RefreshInterfaces();
        // front() is evaluated only with atMouse, so an empty list of placements is possible only
        // without it.
        control.LayoutInterfaces(atMouse,
                                 atMouse ? Runtime(placements.front().interface) : nullptr);
    }

    TGInterface* Runtime(int id) { return m_game.Control().FindInterface(Object(eInterfaces, id)); }

    // Needs an interface that exists at runtime, since the view size is read through its pointer.
    TPlaced Placed(int id) {
        TGInterface* runtime = Runtime(id);
        return {Object(eInterfaces, id).GetPoint(InterfacePosition), runtime->GetViewSize()};
    }

    TRect SceneArea() {
        THScene& scene = m_game.Control().GetScene();
        return {scene.GetOrigin().x, scene.GetOrigin().y, scene.GetViewSize().width,
                scene.GetViewSize().height};
    }

    TLoadedGame m_game;
};

void ExpectPlaced(const TPlaced& placed, TPoint position, TRenderSize view, const char* what) {
    EXPECT_EQ(placed.position, position) << what;
    EXPECT_EQ(placed.view.width, view.width) << what;
    EXPECT_EQ(placed.view.height, view.height) << what;
}

// Docked interfaces take their room from what is left of the scene's area, the earlier ones
// nearer the edge; absolute ones take none; what sticks out of the game gets a smaller view.
TEST_F(InterfaceLayoutTest, DockedAndAbsoluteInterfacesLeaveTheSceneWhatRemains) {
    struct TExpected {
        int interface;
        TPoint position;
        TRenderSize view;
    };
    struct TCase {
        const char* what;
        std::vector<TPlacement> shown;
        // Empty when only the scene's rectangle is to be checked, as for an invisible interface.
        std::vector<TExpected> placed;
        TRect scene;
    };
    // A docked interface sits at its edge by its picture, while its size only shrinks the scene.
    // With size 25 on the right, the side bar starts at 320 - 40 = 280 but the scene keeps 320 -
    // 25 = 295 columns. Two tops add up: 40 + 20 = 60, leaving 240 - 60 = 180 rows. Left 200 and
    // right 200 would leave -80 columns, which is held at 0. A view is cut only on the right and
    // below: at (-10, 220) the panel keeps its width of 320 and shows 240 - 220 = 20 rows.
    const std::vector<TCase> cases = {
        {"top, its picture's height", {{kTopBar, kTop}}, {{kTopBar, {0, 0}, {100, 20}}},
         {0, 20, 320, 220}},
        {"top, its own size", {{kTopBar, kTop, 50}}, {{kTopBar, {0, 0}, {100, 20}}},
         {0, 50, 320, 190}},
        {"two tops stack in order",
         {{kPanel, kTop}, {kTopBar, kTop}},
         {{kPanel, {0, 0}, {320, 40}}, {kTopBar, {0, 40}, {100, 20}}},
         {0, 60, 320, 180}},
        {"bottom", {{kPanel, kBottom}}, {{kPanel, {0, 200}, {320, 40}}}, {0, 0, 320, 200}},
        {"bottom with a size below its height", {{kPanel, kBottom, 30}},
         {{kPanel, {0, 200}, {320, 40}}}, {0, 0, 320, 210}},
        {"left", {{kSideBar, kLeft}}, {{kSideBar, {0, 0}, {40, 60}}}, {40, 0, 280, 240}},
        {"right", {{kSideBar, kRight}}, {{kSideBar, {280, 0}, {40, 60}}}, {0, 0, 280, 240}},
        {"right with its own size", {{kSideBar, kRight, 25}}, {{kSideBar, {280, 0}, {40, 60}}},
         {0, 0, 295, 240}},
        {"left and top overlap in the corner",
         {{kSideBar, kLeft}, {kTopBar, kTop}},
         {{kSideBar, {0, 0}, {40, 60}}, {kTopBar, {0, 0}, {100, 20}}},
         {40, 20, 280, 220}},
        {"bottom above a top: the top starts below nothing",
         {{kPanel, kBottom}, {kTopBar, kTop}},
         {{kPanel, {0, 200}, {320, 40}}, {kTopBar, {0, 0}, {100, 20}}},
         {0, 20, 320, 180}},
        {"absolute sticking out below", {{kPanel, kAbsolute, -1, {-10, 220}}},
         {{kPanel, {-10, 220}, {320, 20}}}, {0, 0, 320, 240}},
        {"absolute sticking out right and below", {{kTopBar, kAbsolute, -1, {250, 230}}},
         {{kTopBar, {250, 230}, {70, 10}}}, {0, 0, 320, 240}},
        {"docked wider than the game leave the scene no room, not less",
         {{kSideBar, kLeft, 200}, {kTopBar, kRight, 200}},
         {{kSideBar, {0, 0}, {40, 60}}, {kTopBar, {220, 0}, {100, 20}}},
         {200, 0, 0, 240}},
        {"an invisible interface takes no room", {{kTopBar, kTop, -1, {}, false}}, {},
         {0, 0, 320, 240}},
        {"an unknown placement is at the origin", {{kSideBar, 9, -1, {50, 50}}},
         {{kSideBar, {0, 0}, {40, 60}}}, {0, 0, 320, 240}},
    };
    Init();
    // The cases share one loaded game, so Show must write every layout value each time, defaults
    // included; otherwise a size or offset would carry over into the next case.
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.what);
        Show(c.shown);
        for (const TExpected& e : c.placed) {
            ExpectPlaced(Placed(e.interface), e.position, e.view, c.what);
            // The runtime origin is held separately from the model's position, and both have to
            // agree.
            EXPECT_EQ(Runtime(e.interface)->GetOrigin(), e.position);
        }
        EXPECT_EQ(SceneArea(), c.scene);
    }
}

// Interfaces that are no longer the current character's hide their buttons.
TEST_F(InterfaceLayoutTest, InterfacesThatAreNoLongerShownHideTheirButtons) {
    Init();
    Show({{kPanel, kAbsolute, -1, {0, 200}}});
    // This pointer is used again after the panel has left the character's list, so the runtime
    // interface must outlive its being shown.
    TGInterface* panel = Runtime(kPanel);
    // Without an active button beforehand, the check that the buttons are inactive would prove
    // nothing.
    ASSERT_TRUE(panel->GetButtons()[0]->IsActive());
    Show({{kTopBar, kTop}});
    for (const auto& button : panel->GetButtons()) {
        EXPECT_FALSE(button->IsActive()) << button->GetName();
    }
    ASSERT_EQ(m_game.Control().GetActiveInterfaces().size(), 1u);
    EXPECT_EQ(m_game.Control().GetActiveInterfaces()[0], Runtime(kTopBar));
}

// The game's size bounds the docking: the same bottom panel in a larger game.
TEST_F(InterfaceLayoutTest, TheGameSizeIsTheAreaThatIsDockedInto) {
    Init("<GameWindowResolution x=\"640\" y=\"480\"/>");
    Show({{kPanel, kBottom}, {kSideBar, kRight}});
    // 480 - 40 = 440 for the panel and 640 - 40 = 600 for the side bar, which starts at row 0
    // because docking at the bottom does not move it.
    ExpectPlaced(Placed(kPanel), {0, 440}, {320, 40}, "panel");
    ExpectPlaced(Placed(kSideBar), {600, 0}, {40, 60}, "side bar");
    EXPECT_EQ(SceneArea(), (TRect{0, 0, 600, 440}));
}

// With the interfaces hidden the scene has the whole game.
TEST_F(InterfaceLayoutTest, HiddenInterfacesLeaveTheSceneTheWholeGame) {
    Init();
    Show({{kPanel, kTop}});
    // Shows that the panel really takes 40 rows first, so the full area below can only come from
    // hiding.
    ASSERT_EQ(SceneArea(), (TRect{0, 40, 320, 200}));
    m_game.GameObject().SetBool(GameHideInterfaces, true, eWriteQuiet);
    m_game.Control().LayoutInterfaces();
    EXPECT_EQ(SceneArea(), (TRect{0, 0, 320, 240}));
}

// Before the characters are made there is no current character: no interface is shown.
TEST(InterfaceLayoutWithoutCharacterTest, NoInterfaceIsShown) {
    // Only loaded, neither initialised nor started, so refresh and layout have to cope with having
    // no current character.
    TLoadedGame game;
    ASSERT_TRUE(game.Load());
    game.Control().RefreshInterfaces();
    game.Control().LayoutInterfaces();
    EXPECT_TRUE(game.Control().GetActiveInterfaces().empty());
}

// A free interface shown by its visibility lands with its offset point under the mouse,
// moved back inside the game; a later layout leaves it where it is.
TEST_F(InterfaceLayoutTest, AFreeInterfaceShownAtTheMouseStaysInsideTheGame) {
    struct TCase {
        const char* what;
        int interface;
        TPoint mouse;
        TPoint offset;
        TPoint expected;
    };
    // The expected position is mouse minus offset, held between 0 and the game's size minus the
    // picture's. For the second case 300 - 10 = 290 is held at 320 - 100 = 220, and 235 - 5 = 230
    // at 240 - 20 = 220. For the third, 5 - 20 and 5 - 30 are negative and become 0. The panel is
    // as wide as the game, so only x = 0 is possible.
    const std::vector<TCase> cases = {
        {"inside", kTopBar, {60, 50}, {10, 5}, {50, 45}},
        {"past the right and bottom edges", kTopBar, {300, 235}, {10, 5}, {220, 220}},
        {"past the left and top edges", kSideBar, {5, 5}, {20, 30}, {0, 0}},
        {"wider than nothing: the panel fills the width", kPanel, {200, 100}, {0, 0}, {0, 100}},
    };
    Init();
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Starts invisible, so that the later change of visibility is what places it.
        Show({{c.interface, kFree, -1, c.offset, false}});
        // The mouse has to be at its point before the interface is shown, because the placing uses
        // the position known at that moment.
        m_game.Control().DispatchMouseEvent(1, c.mouse);
        Object(eInterfaces, c.interface).SetBool(InterfaceVisible, true, eWriteSet);
        // Checked before any further layout call: the visibility write alone has placed it.
        EXPECT_EQ(Placed(c.interface).position, c.expected);
        m_game.Control().LayoutInterfaces();
        EXPECT_EQ(Placed(c.interface).position, c.expected);
        // A free interface takes no room, so the scene keeps the whole game.
        EXPECT_EQ(SceneArea(), (TRect{0, 0, 320, 240}));
    }
}

}  // namespace
