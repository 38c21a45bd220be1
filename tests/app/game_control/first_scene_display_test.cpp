#include <signal.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <thread>

#include "fixture_game_player.h"
#include "support/database_text.h"
#include "support/fixture_game.h"
#include "support/player_process.h"
#include "support/real_input.h"
#include "support/temp_directory.h"

namespace {

constexpr int kTimeoutMs = kPlayerHangMs;
constexpr int kGameWidth = 320;
constexpr int kGameHeight = 240;

constexpr uint32_t kBackground = 0x408040;
constexpr uint32_t kCrate = 0xC03030;
constexpr uint32_t kLamp = 0x2040C0;
constexpr uint32_t kClear = 0x000000;

// The game draws its cursor (8 by 8 pixels) where the X pointer is, which may be over any
// pixel a case reads. Waits until one of two pixels ten or more apart shows the colour (the
// cursor hides one at most), then moves the pointer to a game pixel no case reads and grabs
// a frame drawn after that. The move needs the window's place, known from a grabbed frame.
bool ShownWithTheCursorAway(TShownGame& game, int x0, int y0, int x1, int y1,
                            uint32_t colour) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(kTimeoutMs);
    while (std::chrono::steady_clock::now() < end) {
        if (game.Grab() && (game.At(x0, y0) == colour || game.At(x1, y1) == colour))
            return game.MoveTo(250, 150) && game.Grab();
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return false;
}

}  // namespace

// The fixture game's first scene: its small background at the top left, a lamp whose left
// half is its key colour, and a crate that overlaps the lamp. The crate comes first among the
// scene's objects, so it is drawn over the lamp.
TEST(FirstSceneTest, ThePlayerShowsTheFirstSceneWithItsObjectsInOrder) {
    TTempDirectory home;
    MakeFixtureGameHome(home);
    TPlayerProcess player = StartPlayer(home);
    ASSERT_TRUE(player.WaitForWindow(kTimeoutMs)) << player.StandardError();

    // The window shows before the first frame of the game is drawn.
    TShownGame frame(player, kGameWidth, kGameHeight);
    ASSERT_TRUE(ShownWithTheCursorAway(frame, 45, 30, 65, 45, kCrate)) << player.StandardError();
    ASSERT_TRUE(frame.WaitFor(2, 2, kBackground, kTimeoutMs)) << player.StandardError();

    struct TCase {
        const char* what;
        int x, y;
        uint32_t colour;
    };
    const TCase cases[] = {
        {"background outside every object", 2, 2, kBackground},
        {"background through the lamp's key colour", 15, 15, kBackground},
        {"the lamp's own half", 30, 15, kLamp},
        {"the lamp beside the background", 35, 35, kLamp},
        {"the crate over the lamp", 45, 30, kCrate},
        {"the crate alone", 65, 45, kCrate},
        {"nothing drawn", 100, 100, kClear},
        {"the key colour beside the background is nothing", 12, 30, kClear},
    };
    for (const TCase& c : cases) {
        EXPECT_EQ(frame.At(c.x, c.y), c.colour) << c.what << " at " << c.x << "," << c.y;
    }

    player.Signal(SIGTERM);
    ASSERT_TRUE(player.WaitForExit(kTimeoutMs));
    EXPECT_EQ(player.ExitCode(), 0) << player.StandardError();
}

namespace {

// The colour drawn at the brightness, within the rounding of the renderer.
bool Dimmed(uint32_t shown, uint32_t colour, double brightness) {
    for (int shift : {16, 8, 0}) {
        const double expected = double((colour >> shift) & 0xFF) * brightness;
        if (std::abs(double((shown >> shift) & 0xFF) - expected) > 2.0)
            return false;
    }
    return true;
}

constexpr uint32_t kPanel = 0x303030;
constexpr uint32_t kKeyItem = 0xE0E020;
// The middle of the panel's first item slot.
constexpr int kSlotX = 145, kSlotY = 220;
constexpr double kHalf = 127.0 / 255.0;

}  // namespace

// A start action that gives the hero the key and dims the hall to half its brightness: the
// scene's pictures are tinted, the key colour stays see-through, the panel and the item in
// its slot keep their colours.
TEST(FirstSceneTest, ADimmedSceneTintsItsPicturesButNotThePanelOrItsItem) {
    TTempDirectory home;
    MakeFixtureGameHome(home);
    home.Write("game/dimmed.xml",
               Replaced(FixtureGame::Xml(),
                        "<Action name=\"Start\" id=\"0\" order=\"0\" ActionExecutionType=\"0\">\n"
                        "\t\t\t<ActionFixture parentLink=\"F\" id=\"-1\" tableId=\"-1\"/>\n"
                        "\t\t\t<ActionCommand parentLink=\"F\" id=\"-1\" tableId=\"-1\"/>\n"
                        "\t\t\t<ActionActionParts>\n",
                        "<Action name=\"Start\" id=\"0\" order=\"0\" ActionExecutionType=\"0\">\n"
                        "\t\t\t<ActionFixture parentLink=\"F\" id=\"-1\" tableId=\"-1\"/>\n"
                        "\t\t\t<ActionCommand parentLink=\"F\" id=\"-1\" tableId=\"-1\"/>\n"
                        "\t\t\t<ActionActionParts>\n"
                        "<Link parentLink=\"F\" id=\"500\" tableId=\"8\"/>\n"
                        "<Link parentLink=\"F\" id=\"700\" tableId=\"8\"/>\n"));
    TPlayerProcess player = StartPlayer(home, "game/dimmed.xml");
    ASSERT_TRUE(player.WaitForWindow(kTimeoutMs)) << player.StandardError();
    TShownGame game(player, kGameWidth, kGameHeight);
    ASSERT_TRUE(ShownWithTheCursorAway(game, kSlotX - 5, kSlotY - 5, kSlotX + 5, kSlotY + 5,
                                       kKeyItem))
        << player.StandardError();

    const struct {
        const char* what;
        int x, y;
        uint32_t colour;
        double brightness;
    } cases[] = {
        {"background", 2, 2, kBackground, kHalf},
        {"background through the lamp's key colour", 15, 15, kBackground, kHalf},
        {"the lamp", 30, 15, kLamp, kHalf},
        {"the crate over the lamp", 45, 30, kCrate, kHalf},
        {"the panel", 300, 205, kPanel, 1.0},
        {"the key in the panel's first slot", kSlotX, kSlotY, kKeyItem, 1.0},
        {"nothing drawn", 100, 100, kClear, 1.0},
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(Dimmed(game.At(c.x, c.y), c.colour, c.brightness))
            << c.what << " at " << c.x << "," << c.y << ": " << std::hex << game.At(c.x, c.y);
    }

    player.Signal(SIGTERM);
    ASSERT_TRUE(player.WaitForExit(kTimeoutMs));
    EXPECT_EQ(player.ExitCode(), 0) << player.StandardError();
}
