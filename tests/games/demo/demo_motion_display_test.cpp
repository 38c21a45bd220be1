#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <set>
#include <string>

#include "games/demo/demo_game.h"

using namespace Demo;

namespace {

// The hero's legs and his shirt, the same whichever way he faces (games/demo/make/
// make_assets.py). His two walking frames differ in the legs: apart in the first, closed up
// in the second.
constexpr uint32_t kLegs = 0x28283C;
constexpr uint32_t kShirt = 0x3CA03C;
constexpr uint32_t kGardenSky = 0x5A8CC0;  // the garden's sky at y 50

// The most separate runs of leg pixels in one row where he walks: 2 while his legs are
// apart, 1 while they are closed up, 0 without him.
int LegRuns(const TShownGame& game) {
    int most = 0;
    for (int y = 440; y <= 500; ++y) {
        int runs = 0;
        for (int x = 0; x < kGameWidth; ++x) {
            runs += game.At(x, y) == kLegs && (x == 0 || game.At(x - 1, y) != kLegs);
        }
        most = std::max(most, runs);
    }
    return most;
}

// The left edge of his shirt; -1 when it is not in view.
int ShirtLeft(const TShownGame& game) {
    for (int x = 0; x < kGameWidth; ++x) {
        if (game.At(x, 430) == kShirt) return x;
    }
    return -1;
}

// The room's wall at y 50, in either of its stripes.
bool IsRoomWall(uint32_t colour) { return colour == kRoomWall || colour == 0x9E9480; }

}  // namespace

// Walking, the hero moves step by step through his walking frames; through the door, the
// room slides out as the garden slides in.
TEST(DemoMotionTest, TheHeroWalksFrameByFrameAndTheSceneChangeSlides) {
    TDemoHome demo;
    auto player = demo.Start("demo.qvg", {"-nv"});
    ASSERT_TRUE(player->WaitForWindow(kTimeoutMs)) << player->StandardError();
    TShownGame game(*player, kGameWidth, kGameHeight);
    ASSERT_NO_FATAL_FAILURE(PlayToTheRoom(game)) << player->StandardError();

    ClickAt(game, 150, 490);
    std::set<int> legs, places;
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(kTimeoutMs);
    while (!Shows(game, {130, 400, 170, 440}, kHeroSkin) && std::chrono::steady_clock::now() < end) {
        if (!game.Grab() || ShirtLeft(game) < 0) continue;
        legs.insert(LegRuns(game));
        places.insert(ShirtLeft(game));
    }
    EXPECT_TRUE(legs.count(1) && legs.count(2)) << "both walking frames";
    EXPECT_GE(places.size(), 3u) << "the hero on his way";

    ASSERT_NO_FATAL_FAILURE(TakeTheKey(game));
    ClickAt(game, kUseX, kButtonsY);
    ClickAt(game, kFirstSlotX, kButtonsY);
    ClickAt(game, 700, 300);
    std::set<int> skyWhileSliding;
    const auto slid = std::chrono::steady_clock::now() + std::chrono::milliseconds(kTimeoutMs);
    while (std::chrono::steady_clock::now() < slid) {
        if (!game.Grab()) continue;
        int sky = 0, wall = 0;
        for (int x = 0; x < kGameWidth; ++x) {
            sky += game.At(x, 50) == kGardenSky;
            wall += IsRoomWall(game.At(x, 50));
        }
        if (sky == kGameWidth) break;
        if (sky > 0 && wall > 0) skyWhileSliding.insert(sky);
    }
    EXPECT_GE(skyWhileSliding.size(), 2u) << "the room and the garden side by side, moving";
}
