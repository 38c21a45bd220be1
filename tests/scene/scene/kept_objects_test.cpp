/*
 * Puts one object on a scene, marks it with KeepLoaded and switches to a second scene and back,
 * following the object between the scene's object list and its list of kept objects.
 */
#include <gtest/gtest.h>

#include "scene/objects/h_object.h"
#include "scene/scene_fixture.h"

namespace {

// Run under AddressSanitizer: every way an object is kept, dropped and the scene ends must
// delete it exactly once.
TEST(KeptObjects, KeptObjectsSurviveTheirCountOfRebuildsAndAreReused) {
    TSceneFixture fixture;
    fixture.AddObject("lamp", {0, 0}, 10, 0);
    TQuorvellanObject other = fixture.AddScene();
    fixture.Show();
    // This pointer outlives the switch only because the object is kept, so the size check below
    // must stop the test before the pointer is used.
    THObject* lamp = fixture.Scene().GetObjects().front();
    fixture.Scene().KeepLoaded(1, 2);
    fixture.Show(other);
    ASSERT_EQ(fixture.Scene().GetKeptObjects().size(), 1u);
    fixture.Show(fixture.SceneData());
    EXPECT_EQ(fixture.Scene().GetObjects().front(), lamp);
    EXPECT_TRUE(fixture.Scene().GetKeptObjects().empty());
    EXPECT_EQ(lamp->GetRebuildCounter(), 0);
}

TEST(KeptObjects, AnObjectInBothListsIsDeletedOnce) {
    // The counts are zero, negative, used up, exceeded, never started on and not yet used up.
    // Nothing is asserted in the loop: the fixture's teardown in each pass is what is tested.
    const struct {
        int count;
        int rebuildsAway;
    } cases[] = {{0, 1}, {-3, 1}, {1, 1}, {1, 2}, {2, 0}, {5, 3}};
    for (const auto& c : cases) {
        TSceneFixture fixture;
        fixture.AddObject("lamp", {0, 0}, 10, 0);
        TQuorvellanObject other = fixture.AddScene();
        fixture.Show();
        fixture.Scene().KeepLoaded(0, c.count);
        for (int i = 0; i < c.rebuildsAway; ++i) fixture.Show(other);
        // The fixture ends with the object in objects, in keptObjects or in both.
    }
}

TEST(KeptObjects, ReleaseOldObjectsDeletesOnlyThoseOffTheScene) {
    TSceneFixture fixture;
    fixture.AddObject("lamp", {0, 0}, 10, 0);
    TQuorvellanObject other = fixture.AddScene();
    fixture.Show();
    // A count of 3 outlasts the single switch, so it is ReleaseOldObjects that empties the list.
    fixture.Scene().KeepLoaded(1, 3);
    fixture.Show(other);
    fixture.Scene().ReleaseOldObjects();
    EXPECT_TRUE(fixture.Scene().GetKeptObjects().empty());
    fixture.Show(fixture.SceneData());
    fixture.Scene().KeepLoaded(1, 3);
    fixture.Scene().ReleaseOldObjects();
    ASSERT_EQ(fixture.Scene().GetObjects().size(), 1u);
    EXPECT_EQ(fixture.Scene().GetObjects().front()->GetRebuildCounter(), 0);
}

}  // namespace
