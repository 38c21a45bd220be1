/*
 * Checks the text listing and the drawn preview of running animations, and the lookup of animation
 * data by an owner and a name. The first two tests start animations through a fixture, inside an
 * inner block so that the fixture is gone before the renderer, and compare the collected lines or
 * the recorded draw calls. The lookup test starts nothing and works on database objects alone.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "graphics/fake_renderer.h"
#include "model/core/value_kind.h"
#include "model/schema/game_schema_names.h"
#include "scene/animations/animation_fixture.h"
#include "scene/animations/recording_owner.h"
#include "scene/managed_object/managed_object.h"

namespace {

TEST(AnimationListing, ConsoleListsEveryInstanceWithItsDetails) {
    TInstalledRenderer renderer;
    {
        TAnimationFixture fixture;
        std::vector<std::string> lines;
        PrintRunningAnimations(lines, false);
        EXPECT_EQ(lines, std::vector<std::string>{"No Animations Running"});

        // Two frames of 100 ms in three loops: at 200 the first loop is over, so the listing shows
        // frame 1 of 2 in loop 2 of 3. The 96 bytes are two pictures of 4 x 4 pixels at 3 bytes a
        // pixel.
        TQuorvellanObject shown = fixture.AddPictureAnimation({{4, 4}, {4, 4}}, 100, 3);
        TQuorvellanObject preloaded = fixture.AddAnimation(2, 100, 0);
        TManagedObject owner(fixture.Object());
        TRecordingOwner anonymous;
        TGAnimation* animation = AddRunningAnimation(shown, &owner, false, 100);
        animation->AddOwner(&anonymous);
        PreloadAnimation(preloaded);
        fixture.Trace(shown, {100, 200});

        lines.clear();
        PrintRunningAnimations(lines, false);
        const std::string ids = fmt::format("(active id: {}, data id: {})",
                                            animation->GetId().objectId, shown.GetId().objectId);
        const std::vector<std::string> first = {
            "Running Animations:",
            "Animation \"Animation 1\" " + ids,
            "Sprite-index: 1/2, loop: 2/3",
            fmt::format("Owner: Owner (id: {}, table: Objects)", fixture.Object().GetId().objectId),
            "Owner: Recorder",
            "active: true, stopped: false, preloaded: false",
            "Animation size in graphics memory: 96 bytes",
            "Animation type: object animation",
            ""};
        ASSERT_GE(lines.size(), first.size());
        EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + first.size()), first);
        // The second entry's title is lines[9], after the blank line that ends the first.
        // Preloaded but not shown, it has no current frame, and its loop count of 0 reads as
        // endless.
        EXPECT_EQ(lines[first.size() + 1], "Sprite-index: invalid, endless loop");

        lines.clear();
        PrintRunningAnimations(lines, true);
        EXPECT_EQ(lines.size(), 7u) << "only the preloaded one";
        // The recorder is destroyed before the fixture, so the animation must not keep a pointer
        // to it.
        animation->RemoveOwner(&anonymous);
    }
}

// A preview: a box of 258 x 258 behind the frame shrunk into 256 x 256, then the next one
// below it.
TEST(AnimationListing, PreviewDrawsTheFrameInItsBox) {
    TInstalledRenderer renderer;
    {
        TAnimationFixture fixture;
        TQuorvellanObject data = fixture.AddPictureAnimation({{512, 128}}, 100, 0);
        AddRunningAnimation(data, nullptr, false, 100);
        renderer->ClearCalls();
        std::vector<std::string> lines;
        TPoint position{10, 20};
        DrawRunningAnimationPreview(0, position, 0x404040, 0.5f, false, lines);
        ASSERT_EQ(renderer->Calls().size(), 2u);
        // The box begins one pixel above and left of the position, which leaves an edge of one
        // pixel round the 256 x 256 area. The frame of 512 x 128 is halved to 256 x 64, its
        // proportions kept.
        EXPECT_EQ(renderer->Calls()[0], "FillRect (9,19,258,258) 404040 0.5");
        EXPECT_NE(renderer->Calls()[1].find("->(10,20,256,64)"), std::string::npos)
            << renderer->Calls()[1];
        EXPECT_EQ(position, (TPoint{10, 276}));
        EXPECT_FALSE(lines.empty());
        lines.clear();
        DrawRunningAnimationPreview(1, position, 0, 1.0f, false, lines);
        EXPECT_EQ(lines, std::vector<std::string>{"Invalid Animation"});
    }
}

TEST(AnimationListing, AnimationsAreFoundByTheirOwnersNames) {
    TAnimationFixture fixture;
    TGameTestDatabase& db = fixture.Scene().Db();
    TQuorvellanObject wave = fixture.AddAnimation(1, 100, 0);
    wave.SetName("Wave");
    EXPECT_EQ(FindObjectAnimationByName(fixture.Scene().SceneData(), "Owner", "Wave"), wave);
    EXPECT_TRUE(FindObjectAnimationByName(fixture.Scene().SceneData(), "Owner", "x").IsEmpty());

    TQuorvellanObject character = db.Create(eCharacters, {}, -1);
    TQuorvellanObject plain = db.Create(eOutfits, character, CharacterOutfits);
    TQuorvellanObject other = db.Create(eOutfits, character, CharacterOutfits);
    // Both animations get the same name but lie in different lists, so the result tells which list
    // was searched.
    TQuorvellanObject own = fixture.AddAnimation({-1}, 100, 0, plain, OutfitCharacterAnimations);
    TQuorvellanObject talk = fixture.AddAnimation({-1}, 100, 0, other, OutfitTalkAnimations);
    own.SetName("Bow");
    talk.SetName("Bow");
    EXPECT_EQ(FindCharacterAnimationByName(character, "Bow"), talk)
        << "character animations are not searched";
}

}  // namespace
