#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "graphics/fake_renderer.h"
#include "model/core/value_kind.h"
#include "model/schema/game_schema_names.h"
#include "scene/animations/animation_fixture.h"

namespace {

// Where a frame lands: its offset from the animation's centre (mirrored frames measure it
// from the other side), scaled by the size and rounded half away from zero, plus the
// animation's position. The frame's own position is left as it was.
TEST(AnimationDrawing, FramesAreDrawnAtTheirOffsetFromTheCentre) {
    struct TCase {
        const char* name;
        TAnimationFixture::TFrame frame;
        TPoint center;
        TPoint position;
        int size;
        const char* destination;
    };
    const std::vector<TCase> cases = {
        {"plain", {4, 4, {10, 20}, false}, {3, 5}, {100, 200}, 100, "(107,215,4,4)"},
        {"mirrored", {4, 4, {10, 20}, true}, {3, 5}, {100, 200}, 100, "(89,215,4,4)"},
        {"half size, halves away from zero", {4, 4, {0, 0}, false}, {3, 1}, {100, 200}, 50,
         "(98,199,2,2)"},
        {"one and a half", {4, 2, {5, 1}, false}, {0, 0}, {0, 0}, 150, "(8,2,6,3)"},
        {"mirrored at half size", {6, 4, {0, 0}, true}, {1, 0}, {50, 50}, 50, "(47,50,3,2)"},
        // Positions and centres of the game at the ends of the int range stop there.
        {"near the largest position", {4, 4, {10, 20}, false}, {3, 5}, {INT32_MAX - 2, 0}, 100,
         "(0,0,0,0)"},
        {"mirrored, centre at the smallest int", {4, 4, {10, 20}, true}, {INT32_MIN, 5}, {0, 0},
         100, "(-2147483648,15,4,4)"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        TInstalledRenderer renderer;
        {
            TAnimationFixture fixture;
            TQuorvellanObject data = fixture.AddPictureAnimation({c.frame}, 100, 0);
            data.SetPoint(AnimationCenter, c.center, eWriteQuiet);
            TGAnimation* animation = AddRunningAnimation(data, nullptr, false, c.size);
            ASSERT_NE(animation, nullptr);
            animation->SetPosition(c.position);
            renderer->ClearCalls();
            animation->Draw(0.5f, 0x123456, -1);
            ASSERT_EQ(renderer->Calls().size(), 1u);
            const std::string& call = renderer->Calls()[0];
            EXPECT_NE(call.find(std::string("->") + c.destination + " 0.5 123456"),
                      std::string::npos)
                << call;
            EXPECT_EQ(animation->GetCurrentPicture()->GetPosition(), c.frame.position);
            EXPECT_EQ(animation->GetCurrentPicture()->GetScale(), 100);
        }
    }
}

TEST(AnimationDrawing, NothingIsDrawnWithoutAFrame) {
    TInstalledRenderer renderer;
    {
        TAnimationFixture fixture;
        TQuorvellanObject data = fixture.AddPictureAnimation({{4, 4}}, 100, 0);
        data.SetBool(AnimationLoopRandom, true, eWriteQuiet);
        TGAnimation* animation = AddRunningAnimation(data, nullptr, false, 100);
        renderer->ClearCalls();
        animation->Draw(1.0f, -1, -1);
        EXPECT_TRUE(renderer->Calls().empty());
        EXPECT_EQ(animation->GetDrawPosition(), (TPoint{0, 0}));
    }
}

}  // namespace
