#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "model/core/value_kind.h"
#include "model/schema/game_schema_names.h"
#include "scene/actions/running_actions.h"
#include "scene/animations/animation_fixture.h"
#include "scene/animations/recording_owner.h"
#include "scene/characters/started_animations.h"
#include "scene/managed_object/managed_object.h"

namespace {

TEST(RunningAnimations, OwnersShareOneInstanceUntilTheLastLetsGo) {
    TAnimationFixture fixture;
    TQuorvellanObject data = fixture.AddAnimation(2, 100, 0);
    TRecordingOwner first, second;
    TGAnimation* animation = AddRunningAnimation(data, &first, false, 100);
    ASSERT_NE(animation, nullptr);
    EXPECT_EQ(AddRunningAnimation(data, &first, false, 100), animation);
    EXPECT_EQ(AddRunningAnimation(data, &second, false, 100), animation);
    EXPECT_EQ(animation->GetOwners().size(), 2u);
    // Started by an action while it runs already: nothing new.
    EXPECT_EQ(StartAnimation(data, false), nullptr);
    EXPECT_EQ(GetRunningAnimationCount(), 1u);

    ReleaseAnimationOwner(animation, &first);
    EXPECT_EQ(FindRunningAnimation(data), animation);
    EXPECT_TRUE(first.removed.empty());
    ReleaseAnimationOwner(animation, &second);
    EXPECT_EQ(FindRunningAnimation(data), nullptr);
    EXPECT_TRUE(second.removed.empty()) << "an owner that let go is not told";
}

TEST(RunningAnimations, AnimationsWithoutFramesAreNotAdded) {
    TAnimationFixture fixture;
    TRecordingOwner owner;
    EXPECT_EQ(AddRunningAnimation(fixture.AddAnimation(0, 100, 0), &owner, false, 100), nullptr);
    EXPECT_EQ(AddRunningAnimation(TQuorvellanObject(), &owner, false, 100), nullptr);
    EXPECT_EQ(GetRunningAnimationCount(), 0u);
}

// An ended animation stays in the list until the update's end; ended and not preloaded it is
// gone then, and asking for it meanwhile gives nothing.
TEST(RunningAnimations, EndedAnimationsAreDeletedAndTheirOwnersTold) {
    TAnimationFixture fixture;
    TQuorvellanObject data = fixture.AddAnimation(1, 100, 1);
    TRecordingOwner owner;
    TGAnimation* animation = AddRunningAnimation(data, &owner, false, 100);
    fixture.Clock().Advance(100);
    UpdateRunningAnimations();
    EXPECT_EQ(FindRunningAnimation(data), nullptr);
    EXPECT_EQ(owner.removed, std::vector<TGAnimation*>{animation});
}

TEST(RunningAnimations, PreloadedAnimationsStayInactiveUntilUnloaded) {
    TAnimationFixture fixture;
    TQuorvellanObject data = fixture.AddAnimation(1, 100, 1);
    PreloadAnimation(data);
    TGAnimation* preloaded = FindRunningAnimation(data);
    ASSERT_NE(preloaded, nullptr);
    EXPECT_TRUE(preloaded->IsPreloaded());
    EXPECT_FALSE(IsAnimationActive(data));

    TRecordingOwner owner;
    EXPECT_EQ(AddRunningAnimation(data, &owner, false, 100), preloaded);
    EXPECT_TRUE(IsAnimationActive(data));
    // Its one loop ends: it stays, inactive, and its owner forgets it.
    fixture.Clock().Advance(100);
    UpdateRunningAnimations();
    EXPECT_EQ(FindRunningAnimation(data), preloaded);
    EXPECT_FALSE(preloaded->IsActive());
    EXPECT_EQ(owner.removed, std::vector<TGAnimation*>{preloaded});
    EXPECT_TRUE(preloaded->GetOwners().empty());

    // Shown again, it is the same instance; hidden, it stays.
    EXPECT_EQ(AddRunningAnimation(data, &owner, false, 100), preloaded);
    HideAnimation(data);
    EXPECT_EQ(FindRunningAnimation(data), preloaded);
    EXPECT_FALSE(preloaded->IsActive());

    UnloadPreloadedAnimation(data);
    EXPECT_EQ(FindRunningAnimation(data), nullptr);
}

TEST(RunningAnimations, UnloadLeavesShownAnimationsAlone) {
    TAnimationFixture fixture;
    TQuorvellanObject data = fixture.AddAnimation(2, 100, 0);
    TGAnimation* animation = AddRunningAnimation(data, nullptr, false, 100);
    UnloadPreloadedAnimation(data);
    EXPECT_EQ(FindRunningAnimation(data), animation);
    HideAnimation(data);
    EXPECT_EQ(FindRunningAnimation(data), nullptr);
}

// Owners told of a removal during the update start and release other animations then; run
// under AddressSanitizer, nothing is used after it is gone and every instance is stepped or
// removed as it should be.
TEST(RunningAnimations, OwnersMayChangeTheListWhileItIsWalked) {
    TAnimationFixture fixture;
    TQuorvellanObject ending = fixture.AddAnimation(1, 100, 1);
    TQuorvellanObject later = fixture.AddAnimation(2, 100, 0);
    TQuorvellanObject started = fixture.AddAnimation(2, 100, 0);
    TRecordingOwner owner, laterOwner, startedOwner;
    AddRunningAnimation(ending, &owner, false, 100);
    TGAnimation* laterAnimation = AddRunningAnimation(later, &laterOwner, false, 100);
    owner.onRemoved = [&](TGAnimation*) {
        ReleaseAnimationOwner(laterAnimation, &laterOwner);
        AddRunningAnimation(started, &startedOwner, false, 100);
        // Released twice: the second time it is no longer running.
        ReleaseAnimationOwner(laterAnimation, &laterOwner);
    };
    EXPECT_EQ(fixture.Trace(ending, {100}), "x");
    EXPECT_EQ(FindRunningAnimation(later), nullptr);
    ASSERT_NE(FindRunningAnimation(started), nullptr);
    EXPECT_EQ(GetRunningAnimationCount(), 1u);
    EXPECT_EQ(fixture.Trace(started, {199, 200}), "0 1");
}

// Owners that are told of the removal of all animations may not start new ones meanwhile.
TEST(RunningAnimations, DeletingAllLeavesNothingBehind) {
    TAnimationFixture fixture;
    TQuorvellanObject first = fixture.AddAnimation(2, 100, 0);
    TQuorvellanObject second = fixture.AddAnimation(2, 100, 0);
    TRecordingOwner owner;
    owner.onRemoved = [&](TGAnimation*) { AddRunningAnimation(second, &owner, false, 100); };
    AddRunningAnimation(first, &owner, false, 100);
    PreloadAnimation(second);
    DeleteRunningAnimations();
    EXPECT_EQ(GetRunningAnimationCount(), 0u);
    EXPECT_EQ(owner.removed.size(), 1u);
}

TEST(RunningAnimations, FindsAndCountsInstances) {
    TAnimationFixture fixture;
    TQuorvellanObject first = fixture.AddAnimation(2, 100, 0);
    TQuorvellanObject second = fixture.AddAnimation(2, 100, 0);
    TGAnimation* a = AddRunningAnimation(first, nullptr, false, 100);
    PreloadAnimation(second);
    EXPECT_EQ(GetRunningAnimationCount(), 2u);
    EXPECT_EQ(FindRunningAnimationByName("Animation 2").GetId(),
              FindRunningAnimation(second)->GetId());
    EXPECT_EQ(FindRunningAnimationById(first.GetId().objectId).GetId(), a->GetId());
    EXPECT_TRUE(FindRunningAnimationByName("none").IsEmpty());
    TQuorvellanObjectList list;
    CollectRunningAnimations(list);
    ASSERT_EQ(list.Count(), 2u);
    EXPECT_EQ(list[0].GetLink(AnimationSavedObject), first);
    EXPECT_TRUE(IsAnimationPlaying(first));
    EXPECT_FALSE(IsAnimationPlaying(second));
    EXPECT_FALSE(IsAnimationPlaying(fixture.Object()));
}

// The screen object of an animation's owner, rebuilt, shows the animation again.
TEST(RunningAnimations, RebuiltObjectsGetTheirAnimationsBack) {
    TAnimationFixture fixture;
    TQuorvellanObject data = fixture.AddAnimation(2, 100, 0);
    TQuorvellanObject object = fixture.Object();
    object.SetLink(ObjectAnimation, data, false);
    TGAnimation* animation = StartAnimation(data, false);
    ASSERT_NE(animation, nullptr);
    EXPECT_TRUE(animation->GetBool(AnimationStartedByUser));
    TManagedObject rebuilt(fixture.Object());
    rebuilt.ReattachRunningAnimations();
    EXPECT_TRUE(animation->HasOwner(&rebuilt));
    EXPECT_EQ(rebuilt.GetCurrentAnimation(), animation);
    StopAnimation(data);
    EXPECT_EQ(rebuilt.GetCurrentAnimation(), nullptr);
}

}  // namespace

namespace {

// An outfit's animation started by an action is its character's character animation: a
// second start while it plays gives nothing, and stopping it ends it on the character.
TEST(RunningAnimations, OutfitAnimationsArePlayedByTheirCharacter) {
    TAnimationFixture fixture;
    TGameTestDatabase& db = fixture.Scene().Db();
    TQuorvellanObject data = db.Create(eCharacters, {}, -1);
    TQuorvellanObject outfit = db.Create(eOutfits, data, CharacterOutfits);
    TQuorvellanObject bow =
        fixture.AddAnimation({-1, -1}, 100, 0, outfit, OutfitCharacterAnimations);
    TGCharacter& character =
        fixture.Scene().Control().AddCharacter(std::make_unique<TPlacedCharacter>(data, TPoint{}));

    TGAnimation* animation = StartAnimation(bow, false);
    ASSERT_NE(animation, nullptr);
    EXPECT_TRUE(animation->GetBool(AnimationStartedByUser));
    EXPECT_TRUE(character.IsCharacterAnimation());
    EXPECT_TRUE(IsAnimationPlaying(data));
    EXPECT_EQ(character.GetCurrentAnimation(), animation);
    EXPECT_EQ(StartAnimation(bow, false), nullptr);

    StopAnimation(bow);
    EXPECT_FALSE(character.IsCharacterAnimation());
    EXPECT_FALSE(IsAnimationPlaying(data));
    EXPECT_EQ(FindRunningAnimation(bow), nullptr);
}

}  // namespace
