#include <string>
#include <vector>

#include "graphics/renderer_display_fixture.h"
#include "model/core/value_kind.h"
#include "model/schema/game_schema_names.h"
#include "scene/animations/animation_fixture.h"

namespace {

constexpr uint32_t kRed = 0xFF0000;
constexpr uint32_t kBlue = 0x0000FF;
constexpr uint32_t kBlack = 0x000000;

class AnimationDisplayTest : public TInstalledRendererDisplayTest {
protected:
    // The animation's current frame drawn alone; the colours of the frame's row at y.
    std::vector<uint32_t> DrawnRow(TGAnimation& animation, int y, int fromX, int toX) {
        m_renderer->BeginFrame();
        animation.Draw(1.0f, -1, -1);
        const TPictureIO& frame = Screenshot();
        std::vector<uint32_t> row;
        for (int x = fromX; x <= toX; ++x) row.push_back(FramePixel(frame, x, y));
        m_renderer->EndFrame();
        return row;
    }
};

std::vector<uint32_t> Runs(std::vector<std::pair<int, uint32_t>> runs) {
    std::vector<uint32_t> row;
    for (const auto& [count, colour] : runs) row.insert(row.end(), size_t(count), colour);
    return row;
}

// Frames whose left half is red and right half blue, 8 x 4, with the animation's centre at
// (2, 1) of the frame and its position at (100, 50): the plain frame covers x 98 to 105,
// the mirrored one (blue on the left now) x 94 to 101, and at double size the offset from
// the centre doubles with the frame.
TEST_F(AnimationDisplayTest, FramesLandAtTheirOffsetFromTheCentreMirroredAndScaled) {
    TAnimationFixture fixture;
    TQuorvellanObject data =
        fixture.AddPictureAnimation({{8, 4, {0, 0}, false}, {8, 4, {0, 0}, true}}, 100, 0);
    data.SetPoint(AnimationCenter, {2, 1}, eWriteQuiet);
    TGAnimation* animation = AddRunningAnimation(data, nullptr, false, 100);
    ASSERT_NE(animation, nullptr);
    animation->SetPosition({100, 50});

    EXPECT_EQ(DrawnRow(*animation, 50, 96, 107),
              Runs({{2, kBlack}, {4, kRed}, {4, kBlue}, {2, kBlack}}));
    EXPECT_EQ(DrawnRow(*animation, 48, 96, 107), Runs({{12, kBlack}})) << "row above";

    EXPECT_EQ(fixture.Trace(data, {100}), "1");
    EXPECT_EQ(DrawnRow(*animation, 50, 92, 103),
              Runs({{2, kBlack}, {4, kBlue}, {4, kRed}, {2, kBlack}}));

    EXPECT_EQ(fixture.Trace(data, {200}), "0");
    animation->SetPosition({100, 50}, 200);
    EXPECT_EQ(DrawnRow(*animation, 55, 94, 113),
              Runs({{2, kBlack}, {8, kRed}, {8, kBlue}, {2, kBlack}}));
    EXPECT_EQ(DrawnRow(*animation, 56, 94, 113), Runs({{20, kBlack}})) << "row below";
}

}  // namespace
