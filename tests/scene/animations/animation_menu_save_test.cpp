#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/core/value_kind.h"
#include "model/database/quorvellan.h"
#include "model/schema/game_schema_names.h"
#include "scene/animations/animation_fixture.h"
#include "scene/characters/started_animations.h"
#include "scene/menu_pause/menu_pause_timer.h"

namespace {

// While a menu is shown only the animations of the menu scene's objects play on; the others
// go on afterwards from where they stood, the menu's time left out.
TEST(AnimationMenus, OnlyTheMenusOwnAnimationsPlayDuringAMenu) {
    TAnimationFixture fixture;
    TGameTestDatabase& db = fixture.Scene().Db();
    TQuorvellanObject menu = fixture.Scene().AddScene();
    menu.SetBool(SceneIsMenu, true, eWriteQuiet);
    TQuorvellanObject menuObject = db.Create(eObjects, menu, SceneObjects);
    TQuorvellanObject scenes = fixture.AddAnimation(2, 100, 0);
    TQuorvellanObject menus = fixture.AddAnimation({-1, -1}, 100, 0, menuObject, ObjectAnimations);
    AddRunningAnimation(scenes, nullptr, false, 100);
    AddRunningAnimation(menus, nullptr, false, 100);

    fixture.Trace(scenes, {50});
    StopRunningAnimationsForMenu();
    MenuPauseTimer().Restart();
    EXPECT_EQ(fixture.Trace(scenes, {1050}), "0");
    EXPECT_EQ(fixture.Shown(menus), "1");
    EXPECT_EQ(fixture.Trace(menus, {1150}), "0");
    ContinueRunningAnimationsAfterMenu();
    EXPECT_EQ(fixture.Trace(scenes, {1199, 1200}), "0 1");
}

// What a savegame keeps: animations started by actions, scripts or the console, and
// preloaded ones, with the time their frame has been shown; not those that screen objects
// start for themselves, which come back with the scene.
TEST(AnimationSaving, OnlyStartedAndPreloadedAnimationsAreSaved) {
    TAnimationFixture fixture;
    TQuorvellanObject started = fixture.AddAnimation(2, 100, 0);
    TQuorvellanObject own = fixture.AddAnimation(2, 100, 0);
    TQuorvellanObject preloaded = fixture.AddAnimation(2, 100, 0);
    TGAnimation* startedAnimation = StartAnimation(started, false);
    ASSERT_NE(startedAnimation, nullptr);
    TGAnimation* ownAnimation = AddRunningAnimation(own, nullptr, false, 100);
    PreloadAnimation(preloaded);
    fixture.Trace(started, {30});
    StopRunningAnimationsForMenu();
    MenuPauseTimer().Restart();
    fixture.Trace(started, {530});

    PrepareRunningAnimationsForSave();
    EXPECT_FALSE(startedAnimation->IsExcludedFromSave());
    EXPECT_EQ(startedAnimation->GetInt(AnimationCalledTime), 30) << "menu time left out";
    EXPECT_TRUE(ownAnimation->IsExcludedFromSave());
    EXPECT_FALSE(FindRunningAnimation(preloaded)->IsExcludedFromSave());
}

// The saved state as a savegame brings it back: the animation plays on from its frame and
// the time that frame had been shown. A cursor's animation comes back inactive, since the
// cursor shows its own.
TEST(AnimationSaving, LoadedAnimationsPlayOnFromTheSavedFrame) {
    TAnimationFixture fixture;
    TGameTestDatabase& db = fixture.Scene().Db();
    TQuorvellanObject data = fixture.AddAnimation(3, 100, 1);
    TQuorvellanObject cursor = db.Create(eCursors, {}, -1);
    TQuorvellanObject cursorData =
        fixture.AddAnimation({-1, -1}, 100, 0, cursor, CursorActiveAnimation);
    TQuorvellanObject orphan;
    db.CreateSaveGameObject(orphan, eActiveAnimations, data);
    orphan.ClearLink(AnimationSavedObject, false);
    for (const TQuorvellanObject* animation : {&data, &cursorData}) {
        TQuorvellanObject saved;
        db.CreateSaveGameObject(saved, eActiveAnimations, *animation);
        saved.SetBool(AnimationActive, true, eWriteQuiet);
        saved.SetInt(AnimationLoops, 1, eWriteQuiet);
        saved.SetInt(AnimationCurrentSpriteIndex, 1, eWriteQuiet);
        saved.SetInt(AnimationCalledTime, 60, eWriteQuiet);
        saved.SetInt(AnimationSize, 100, eWriteQuiet);
        saved.SetInt(AnimationFirstFrame, 1, eWriteQuiet);
        saved.SetInt(AnimationLastFrame, animation->GetListCount(AnimationSprites), eWriteQuiet);
    }
    LoadRunningAnimations();
    EXPECT_EQ(GetRunningAnimationCount(), 2u);
    TGAnimation* cursorAnimation = FindRunningAnimation(cursorData);
    ASSERT_NE(cursorAnimation, nullptr);
    EXPECT_FALSE(cursorAnimation->IsActive());
    // Switched on from outside, as a script does, it starts again from its first frame.
    cursorAnimation->SetBool(AnimationActive, true, eWriteSet);
    EXPECT_TRUE(cursorAnimation->IsActive());
    EXPECT_EQ(fixture.Trace(data, {0, 39, 40, 140}), "1 1 2 x");
    EXPECT_EQ(fixture.Shown(cursorData), "1");
}

}  // namespace
