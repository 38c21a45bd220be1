/*
 * Checks that managed objects and a running animation let go of each other cleanly, and that fades
 * follow the installed clock. The ownership test attaches two objects to one animation, plays a
 * list of steps on the first and uses the second as a witness that stays alive throughout. The
 * fade test moves a manual clock by hand, so its values do not depend on real time.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "base/clock.h"

#include "scene/animations/animation_fixture.h"
#include "scene/managed_object/managed_object.h"
#include "scene/animations/g_animation.h"
#include "scene/animations/running_animations.h"

namespace {

// Run under AddressSanitizer: objects and the animations they show go in every order, and
// neither side is ever called after the other is gone.
enum TStep { eDeleteObject, eHideAnimation, eReleaseAnimations, eReleaseAll, eDeleteAll };

TEST(AnimationOwnership, ObjectsAndAnimationsGoInAnyOrder) {
    const std::vector<std::vector<TStep>> orders = {
        {eDeleteObject, eHideAnimation},
        {eHideAnimation, eDeleteObject},
        {eReleaseAnimations, eDeleteObject, eHideAnimation},
        {eReleaseAnimations, eHideAnimation, eDeleteObject},
        {eReleaseAll, eHideAnimation, eDeleteObject},
        {eReleaseAnimations, eDeleteAll, eDeleteObject},
        {eDeleteObject, eDeleteAll},
    };
    for (const auto& order : orders) {
        // Each order gets its own fixture, objects and animation, so nothing carries over from the
        // previous one.
        TAnimationFixture fixture;
        const TQuorvellanObject data = fixture.AddAnimation(2, 100, 0);
        auto object = std::make_unique<TManagedObject>(TQuorvellanObject());
        auto other = std::make_unique<TManagedObject>(TQuorvellanObject());
        TGAnimation* animation = AddRunningAnimation(data, nullptr, false, 100);
        ASSERT_NE(animation, nullptr);
        object->AttachAnimation(animation);
        other->AttachAnimation(animation);
        ASSERT_EQ(animation->GetOwners().size(), 2u);
        for (TStep step : order) {
            switch (step) {
                case eDeleteObject:
                    object.reset();
                    // The pointer is null once a hide or delete step has run. Until then one owner
                    // must remain, the other object, whether or not the first had released the
                    // animation before it was deleted.
                    if (animation) {
                        EXPECT_EQ(animation->GetOwners().size(), 1u);
                    }
                    break;
                case eHideAnimation:
                case eDeleteAll:
                    if (step == eHideAnimation) {
                        HideAnimation(data);
                    } else {
                        DeleteRunningAnimations();
                    }
                    // The animation is gone, so the pointer is dropped to keep a later
                    // eDeleteObject step from reading its owners.
                    animation = nullptr;
                    EXPECT_EQ(FindRunningAnimation(data), nullptr);
                    // The first object may already have been deleted by an earlier step; the other
                    // never is.
                    if (object) {
                        EXPECT_TRUE(object->GetExtraAnimations().empty());
                    }
                    EXPECT_TRUE(other->GetExtraAnimations().empty());
                    break;
                case eReleaseAnimations: object->ReleaseAnimations(); break;
                case eReleaseAll:
                    object->ReleaseAllAnimations();
                    // Reads the animation without a null check, so in an order this step has to
                    // come before any that hides or deletes it.
                    EXPECT_FALSE(animation->HasOwner(object.get()));
                    break;
            }
        }
    }
}

// A fade runs in floating point over its whole time and is clamped to 0..100 percent.
TEST(ManagedObjectFade, FadesAreClampedAndRunOverTheirTime) {
    TManualClock clock;
    TClock::Install(&clock);
    TManagedObject object{TQuorvellanObject()};
    // With no duration the fade is complete at once, without UpdateFade, and 150 is cut to 100
    // percent.
    object.StartFade(150, 0);
    EXPECT_FLOAT_EQ(object.GetAlpha(), 1.0f);
    // The target -5 becomes 0, so a quarter of the time takes 100 down to 75 percent. Unclamped it
    // would be 73.75.
    object.StartFade(-5, 1000);
    clock.Advance(250);
    object.UpdateFade();
    EXPECT_FLOAT_EQ(object.GetAlpha(), 0.75f);
    clock.Advance(750);
    object.UpdateFade();
    EXPECT_FLOAT_EQ(object.GetAlpha(), 0.0f);
    // The clock is a local variable, so the global pointer to it must be cleared before the test
    // returns.
    TClock::Install(nullptr);
}

}  // namespace
