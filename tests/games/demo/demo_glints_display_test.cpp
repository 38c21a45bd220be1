#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "games/demo/demo_game.h"

using namespace Demo;

namespace {

// Whatever the game shows above the hero's head, as 0xRRGGBB rows of the last frame grabbed.
constexpr int kRowsAboveTheHero = 380;

std::vector<uint32_t> Frame(const TShownGame& game) {
    std::vector<uint32_t> pixels;
    for (int y = 0; y < kRowsAboveTheHero; ++y) {
        for (int x = 0; x < kGameWidth; ++x) pixels.push_back(game.At(x, y));
    }
    return pixels;
}

// The glints rise from the middle of the chest's lid into the sky above it, spreading as they
// rise: seen over seconds, as far as about 90 pixels to either side of the lid's middle.
TArea GlintsAbove(int chestX) {
    constexpr int kLidMiddle = 60;
    constexpr int kSpread = 110;
    return {std::max(0, chestX + kLidMiddle - kSpread), 250,
            std::min(kGameWidth - 1, chestX + kLidMiddle + kSpread), kRowsAboveTheHero - 1};
}

bool InArea(const TArea& area, int x, int y) {
    return x >= area.left && x <= area.right && y >= area.top && y <= area.bottom;
}

// Pixels that only a glint makes there: much redder than the sky, the grass and the chest.
int GlintPixels(const TShownGame& game, const TArea& area) {
    int count = 0;
    for (int y = area.top; y <= area.bottom; ++y) {
        for (int x = area.left; x <= area.right; ++x) count += (game.At(x, y) >> 16) > 200;
    }
    return count;
}

}  // namespace

// Once the gnome has told of the treasure, golden glints rise over the chest: that part of
// the garden changes from frame to frame while everything around it stays as it was.
TEST(DemoGlintsTest, GlintsRiseOverTheChestOnceTheGnomeHasToldOfIt) {
    TDemoHome demo;
    auto player = demo.Start("demo.qvg");
    ASSERT_TRUE(player->WaitForWindow(kTimeoutMs)) << player->StandardError();
    TShownGame game(*player, kGameWidth, kGameHeight);
    ASSERT_NO_FATAL_FAILURE(PlayToTheRoom(game)) << player->StandardError();
    ASSERT_NO_FATAL_FAILURE(TakeTheKey(game));
    ASSERT_NO_FATAL_FAILURE(OpenTheDoor(game));
    ASSERT_NO_FATAL_FAILURE(AskTheGnome(game));
    int chestX = -1;
    ASSERT_NO_FATAL_FAILURE(WalkToTheChest(game, chestX));
    const TArea glints = GlintsAbove(chestX);

    ASSERT_TRUE(game.Grab());
    const std::vector<uint32_t> before = Frame(game);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    ASSERT_TRUE(game.Grab());
    const std::vector<uint32_t> after = Frame(game);
    EXPECT_GT(GlintPixels(game, glints), 10) << "glints over the chest";

    int changedInside = 0;
    int changedOutside = 0;
    for (int y = 0; y < kRowsAboveTheHero; ++y) {
        for (int x = 0; x < kGameWidth; ++x) {
            const size_t i = size_t(y) * kGameWidth + size_t(x);
            if (before[i] == after[i]) continue;
            if (InArea(glints, x, y)) {
                ++changedInside;
            } else if (changedOutside++ < 5) {
                ADD_FAILURE() << "changed outside the glints at " << x << "," << y;
            }
        }
    }
    EXPECT_GT(changedInside, 20) << "the glints move";
    EXPECT_EQ(changedOutside, 0);

    // The glints do not stand in the way of the chest.
    ASSERT_NO_FATAL_FAILURE(WinAndQuit(game, *player, chestX));
    const std::string log = demo.Log();
    EXPECT_EQ(log.find("Error"), std::string::npos) << log;
    EXPECT_EQ(log.find("Particle emitter"), std::string::npos) << log;
}
