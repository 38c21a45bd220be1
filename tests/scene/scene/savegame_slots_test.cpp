/*
 * Shows a menu scene whose two areas display a window onto the list of savegames, then scrolls,
 * selects, creates and deletes slots through the scene. A separate test sets the brightness of a
 * shown scene and compares the resulting tint and the stored value.
 */
#include <gtest/gtest.h>

#include "scene/scene/m_savegame.h"
#include "scene/scene_fixture.h"

namespace {

// A menu scene with two slot areas side by side and the given scroll step.
void ShowMenu(TSceneFixture& fixture, int step, std::vector<int> numbers) {
    // The fields and slot numbers are set before Show, which builds the slot list from them.
    TQuorvellanObject scene = fixture.SceneData();
    scene.SetBool(SceneIsMenu, true, eWriteQuiet);
    scene.SetRects(SceneSavegameAreas, {{0, 0, 50, 40}, {60, 0, 50, 40}}, eWriteQuiet);
    scene.SetInt(SceneSavegameScrollStep, step, eWriteQuiet);
    fixture.Control().savegameNumbers = std::move(numbers);
    fixture.Show();
}

TEST(SavegameSlots, TheListStartsAtTheLastPageAndScrollsWithTheStepsSize) {
    TSceneFixture fixture;
    ShowMenu(fixture, -1, {1, 3, 7});
    TGScene& scene = fixture.Scene();
    // Three slots less two areas gives offset 1, so the areas hold 3 and 7.
    EXPECT_EQ(scene.GetSavegameScrollOffset(), 1);
    ASSERT_NE(scene.GetSavegameAt({70, 10}), nullptr);
    EXPECT_EQ(scene.GetSavegameAt({70, 10})->GetIndex(), 7);
    scene.ScrollSavegames(true);
    EXPECT_EQ(scene.GetSavegameScrollOffset(), 0);
    scene.ScrollSavegames(true);
    EXPECT_EQ(scene.GetSavegameScrollOffset(), 0);
    // The negative step does not reverse the direction. Four steps from 0 stop at 3, the number of
    // slots.
    for (int i = 0; i < 4; ++i) scene.ScrollSavegames(false);
    EXPECT_EQ(scene.GetSavegameScrollOffset(), 3);
}

// Selecting past the end makes one new slot, numbered after the last, however often it is
// asked for.
TEST(SavegameSlots, ASelectedNewSlotIsMadeOnce) {
    TSceneFixture fixture;
    ShowMenu(fixture, 1, {4});
    TGScene& scene = fixture.Scene();
    // The only slot fills the first area, so this point selects the empty second one.
    scene.SelectSavegameAt({70, 10});
    EXPECT_EQ(scene.GetSelectedSavegame(false), nullptr);
    TMSavegame* made = scene.GetSelectedSavegame(true);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetIndex(), 5);
    EXPECT_EQ(scene.GetSelectedSavegame(true), made);
    EXPECT_EQ(scene.GetSavegames().size(), 2u);
    scene.DeleteSelectedSavegame();
    EXPECT_EQ(scene.GetSavegames().size(), 1u);
}

TEST(SceneBrightness, TheTintIsTheClampedGreyAndFullBrightnessIsUntinted) {
    TSceneFixture fixture;
    fixture.Show();
    TQuorvellanObject scene = fixture.SceneData();
    // A grey channel is 255 * percent / 100 cut to a whole number, so 50 gives 127, or 0x7F, with
    // alpha kept at 0xFF. Values outside 0 to 100 are clamped in the stored field too.
    const struct {
        int percent;
        TTint tint;
        int stored;
    } cases[] = {{100, kUntinted, 100}, {50, 0xFF7F7F7Fu, 50}, {150, kUntinted, 100},
                 {-20, 0xFF000000u, 0}};
    for (const auto& c : cases) {
        scene.SetInt(SceneBrightness, c.percent, eWriteSet);
        EXPECT_EQ(fixture.Scene().GetBrightnessTint(), c.tint) << c.percent;
        EXPECT_EQ(scene.GetInt(SceneBrightness), c.stored) << c.percent;
    }
}

}  // namespace
