#include <gtest/gtest.h>

#include <signal.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "games/demo/demo_game.h"

using namespace Demo;

namespace {

// The middle of each of the movies' pictures (games/demo/make/make_assets.py), each picture
// filling the window: the intro's three (the garden's sky, the gnome's coat, the chest), then
// the wake-up movie's two (the dark room's wall, the hero's face).
constexpr uint32_t kIntroGarden = 0x5A8CD2;
constexpr uint32_t kIntroGnome = 0x283CA0;
constexpr uint32_t kIntroChest = 0x8C5A28;
constexpr uint32_t kWakeUpDark = 0x463728;
constexpr uint32_t kWakeUpFace = 0xF0C8AA;

bool NearColour(uint32_t a, uint32_t b) {
    for (int shift = 0; shift <= 16; shift += 8) {
        if (std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)) > 24) return false;
    }
    return true;
}

// Grabs frames until the middle of the window shows the colour; false when it did not within
// the time, or when it showed the unwanted colour first.
bool WaitForMiddle(TShownGame& game, uint32_t colour, int timeoutMs = kTimeoutMs,
                   uint32_t unwanted = 0) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (std::chrono::steady_clock::now() < end) {
        if (game.Grab()) {
            if (unwanted != 0 && NearColour(game.At(400, 300), unwanted)) return false;
            if (NearColour(game.At(400, 300), colour)) return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

// Puts the pointer into the window, once it can be read back: the window then has the input
// focus, so the movies are heard.
bool PointIntoTheWindow(TShownGame& game) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(kTimeoutMs);
    while (!game.Grab()) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return game.MoveTo(400, 300);
}

std::string ReadBuilt(const std::string& name) {
    std::ifstream file(std::string(QV_DEMO_DIR) + "/" + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), {}};
}

// Grabs frames until the room shows; false when it did not, or when the middle of the window
// showed one of the colours first.
bool RoomWithout(TShownGame& game, const std::vector<uint32_t>& colours) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(kTimeoutMs);
    while (std::chrono::steady_clock::now() < end) {
        if (!game.Grab()) continue;
        for (uint32_t colour : colours) {
            if (NearColour(game.At(400, 300), colour)) return false;
        }
        if (game.At(20, 100) == kRoomWall) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

void QuitFromTheRoom(TPlayerProcess& player, TShownGame& game) {
    ASSERT_TRUE(game.WaitFor(20, 100, kRoomWall, kTimeoutMs)) << "the room";
    player.Signal(SIGTERM);
    ASSERT_TRUE(player.WaitForExit(kTimeoutMs));
    EXPECT_EQ(player.ExitCode(), 0) << player.StandardError();
}

}  // namespace

// The game file's intro plays at start-up, and the wake-up movie of the start action after
// it, from the enciphered movie file beside the game file; on a second start Escape skips the
// intro. Neither file has changed afterwards.
TEST(DemoMoviesTest, TheIntroAndTheWakeUpMoviePlayAndEscapeSkipsTheIntro) {
    TDemoHome demo;
    {
        auto player = demo.Start("demo.qvg");
        ASSERT_TRUE(player->WaitForWindow(kTimeoutMs)) << player->StandardError();
        TShownGame game(*player, kGameWidth, kGameHeight);
        ASSERT_TRUE(PointIntoTheWindow(game));
        ASSERT_TRUE(WaitForMiddle(game, kIntroGarden)) << "the intro begins";
        ASSERT_TRUE(WaitForMiddle(game, kIntroGnome, 5000)) << "the intro goes on";
        ASSERT_TRUE(WaitForMiddle(game, kIntroChest, 5000)) << "the intro ends";
        ASSERT_TRUE(WaitForMiddle(game, kWakeUpDark, 5000)) << "the wake-up movie";
        ASSERT_TRUE(WaitForMiddle(game, kWakeUpFace, 5000)) << "the wake-up movie ends";
        ASSERT_NO_FATAL_FAILURE(QuitFromTheRoom(*player, game));
    }
    EXPECT_GT(WaveFile::Peak(demo.MovieSound()), 4000) << "the movies' tone";

    {
        auto player = demo.Start("demo.qvg");
        ASSERT_TRUE(player->WaitForWindow(kTimeoutMs)) << player->StandardError();
        TShownGame game(*player, kGameWidth, kGameHeight);
        ASSERT_TRUE(PointIntoTheWindow(game));
        ASSERT_TRUE(WaitForMiddle(game, kIntroGarden)) << "the intro begins";
        ASSERT_TRUE(game.Key("Escape"));
        EXPECT_TRUE(WaitForMiddle(game, kWakeUpDark, 5000, kIntroChest))
            << "the wake-up movie follows at once";
        ASSERT_NO_FATAL_FAILURE(QuitFromTheRoom(*player, game));
    }

    EXPECT_EQ(demo.Home().Read("game/demo.qvg"), ReadBuilt("demo.qvg"));
    EXPECT_EQ(demo.Home().Read("game/movies/demo.qm000"), ReadBuilt("movies/demo.qm000"));
    const std::string log = demo.Log();
    EXPECT_EQ(log.find("Error"), std::string::npos) << log;
    EXPECT_EQ(log.find("video file"), std::string::npos) << log;
}

// "Intro = No" in the game's config.ini leaves the intro out and the game's own movie in;
// -nv leaves both out.
TEST(DemoMoviesTest, TheIntroSettingAndTheNoVideosSwitchLeaveMoviesOut) {
    TDemoHome demo;
    demo.Home().Write("data/qvplayer/Demo/config.ini", "Intro = No\n");
    {
        auto player = demo.Start("demo.qvg");
        ASSERT_TRUE(player->WaitForWindow(kTimeoutMs)) << player->StandardError();
        TShownGame game(*player, kGameWidth, kGameHeight);
        ASSERT_TRUE(WaitForMiddle(game, kWakeUpDark, kTimeoutMs, kIntroGarden))
            << "the wake-up movie, without the intro";
        ASSERT_NO_FATAL_FAILURE(QuitFromTheRoom(*player, game));
    }
    {
        auto player = demo.Start("demo.qvg", {"-nv"});
        ASSERT_TRUE(player->WaitForWindow(kTimeoutMs)) << player->StandardError();
        TShownGame game(*player, kGameWidth, kGameHeight);
        EXPECT_TRUE(RoomWithout(game, {kIntroGarden, kWakeUpDark})) << "the room, without movies";
        ASSERT_NO_FATAL_FAILURE(QuitFromTheRoom(*player, game));
    }
}

// Started from the project file, the game plays the wake-up movie by its file as well; and a
// close request during a movie ends the game, as it does outside one.
TEST(DemoMoviesTest, TheProjectFilePlaysTheWakeUpMovieAndAQuitDuringAMovieEndsTheGame) {
    TDemoHome demo;
    {
        auto player = demo.Start("demo.xml");
        ASSERT_TRUE(player->WaitForWindow(kTimeoutMs)) << player->StandardError();
        TShownGame game(*player, kGameWidth, kGameHeight);
        ASSERT_TRUE(PointIntoTheWindow(game));
        ASSERT_TRUE(WaitForMiddle(game, kWakeUpDark)) << "the wake-up movie";
        ASSERT_TRUE(WaitForMiddle(game, kWakeUpFace, 5000)) << "the wake-up movie ends";
        ASSERT_NO_FATAL_FAILURE(QuitFromTheRoom(*player, game));
    }
    const std::string log = demo.Log();
    EXPECT_EQ(log.find("video file"), std::string::npos) << log;
    {
        auto player = demo.Start("demo.xml");
        ASSERT_TRUE(player->WaitForWindow(kTimeoutMs)) << player->StandardError();
        TShownGame game(*player, kGameWidth, kGameHeight);
        ASSERT_TRUE(WaitForMiddle(game, kIntroGarden)) << "the intro begins";
        // The close request ends the intro and the game, as a request outside a movie does:
        // the start action's wake-up movie never begins.
        player->Signal(SIGTERM);
        EXPECT_FALSE(WaitForMiddle(game, kWakeUpDark, 3000)) << "the wake-up movie played";
        ASSERT_TRUE(player->WaitForExit(kTimeoutMs)) << "the game ends after the intro";
        EXPECT_EQ(player->ExitCode(), 0) << player->StandardError();
    }
}
