#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "support/player_process.h"
#include "support/real_input.h"
#include "support/temp_directory.h"
#include "support/wave_file.h"

namespace {

constexpr int kTimeoutMs = 60000;
constexpr int kGameWidth = 800;
constexpr int kGameHeight = 600;

// Colours the demo's pictures are made of (games/demo/make/make_assets.py).
constexpr uint32_t kLoadingMiddle = 0x141446;  // the loading screen at half height
constexpr uint32_t kRoomWall = 0x968C78;
constexpr uint32_t kDoor = 0x78461E;
constexpr uint32_t kKey = 0xE6C83C;
constexpr uint32_t kInterfaceBorder = 0xA0783C;
constexpr uint32_t kHeroSkin = 0xF0C8AA;
constexpr uint32_t kText = 0xFFFFFF;
constexpr uint32_t kSky = 0x5A8CB9;  // the garden's sky at its top left
constexpr uint32_t kDialogBorder = 0x7878C8;
constexpr uint32_t kChest = 0x8C5A28;

// The demo played in a fresh home, its sound written by the sound library's wave writer. The
// project file is played where the build made it, beside its pictures and sounds; the game
// file is played from a folder of its own, since it holds all of them.
class DemoPlayTest : public ::testing::TestWithParam<const char*> {
protected:
    DemoPlayTest() {
        m_home.Write("work/.keep", "");
        m_home.Write("alsoft.conf",
                     "[general]\nfrequency = 44100\nchannels = stereo\nsample-type = int16\n"
                     "[wave]\nfile = " + m_home.File("out.wav") + "\n");
    }

    std::string GamePath() const {
        const std::string built = std::string(QV_DEMO_DIR) + "/" + GetParam();
        if (!std::string_view(GetParam()).ends_with(".qvg")) return built;
        std::ifstream file(built, std::ios::binary);
        m_home.Write("game/demo.qvg", {std::istreambuf_iterator<char>(file), {}});
        return m_home.File("game/demo.qvg");
    }

    std::unique_ptr<TPlayerProcess> Start() {
        return std::make_unique<TPlayerProcess>(TPlayerProcess::TOptions{
            m_home.Path(),
            m_home.File("work"),
            {"-w", GamePath()},
            {"ALSOFT_CONF=" + m_home.File("alsoft.conf"), "ALSOFT_DRIVERS=wave"}});
    }
    std::string Log() const { return m_home.Read("data/qvplayer/Demo/messages.log"); }
    std::vector<int16_t> Sound() const { return WaveFile::Samples(m_home.Read("out.wav")); }

    TTempDirectory m_home;
};

// The rectangle of game pixels, both corners inside.
struct TArea {
    int left, top, right, bottom;
};

constexpr TArea kAboveTheInterface = {0, 0, 799, 535};

// The pixel of the colour somewhere in the rectangle of the last frame grabbed.
bool Shows(const TShownGame& game, const TArea& area, uint32_t colour) {
    for (int y = area.top; y <= area.bottom; ++y) {
        for (int x = area.left; x <= area.right; ++x) {
            if (game.At(x, y) == colour) return true;
        }
    }
    return false;
}

struct TPixel {
    const char* what;
    int x, y;
    uint32_t colour;
};

// Grabs frames until the colour shows in the area (or no longer shows); false when it did not
// within the time.
bool WaitShows(TShownGame& game, const TArea& area, uint32_t colour, bool shown = true,
               int timeoutMs = kTimeoutMs) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (std::chrono::steady_clock::now() < end) {
        if (game.Grab() && Shows(game, area, colour) == shown) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

// A click (1 left, 3 right) at the game pixel, after the pointer has rested there.
void ClickAt(TShownGame& game, int x, int y, int button = 1) {
    ASSERT_TRUE(game.MoveTo(x, y));
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    ASSERT_TRUE(game.Click(button));
}

void ExpectPixels(const TShownGame& game, const std::vector<TPixel>& pixels) {
    for (const TPixel& p : pixels) {
        EXPECT_EQ(game.At(p.x, p.y), p.colour) << p.what << " at " << p.x << "," << p.y;
    }
}

// The garden's grass below everyone's feet: a row that changes only while the view scrolls.
std::vector<uint32_t> GrassRow(const TShownGame& game) {
    std::vector<uint32_t> row(kGameWidth);
    for (int x = 0; x < kGameWidth; ++x) row[size_t(x)] = game.At(x, 520);
    return row;
}

// Waits until the view has scrolled and then stood still for half a second; false when it
// does not start or does not stop.
bool WaitForScrolledView(TShownGame& game) {
    if (!game.Grab()) return false;
    const std::vector<uint32_t> before = GrassRow(game);
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(kTimeoutMs);
    while (!game.Grab() || GrassRow(game) == before) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    std::vector<uint32_t> last;
    for (int tries = 0; tries < 60; ++tries) {
        if (game.Grab()) {
            std::vector<uint32_t> now = GrassRow(game);
            if (now == last) return true;
            last = std::move(now);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
    }
    return false;
}

// The chest's left edge in the last frame grabbed; -1 when it is out of view.
int ChestLeft(const TShownGame& game) {
    for (int x = 0; x < kGameWidth; ++x) {
        if (game.At(x, 465) == kChest) return x;
    }
    return -1;
}

}  // namespace

TEST_P(DemoPlayTest, TheDemoPlaysFromTheLoadingScreenToTheWin) {
    auto player = Start();
    ASSERT_TRUE(player->WaitForWindow(kTimeoutMs)) << player->StandardError();
    TShownGame game(*player, kGameWidth, kGameHeight);

    EXPECT_TRUE(game.WaitFor(400, 300, kLoadingMiddle, kTimeoutMs)) << "the loading screen";
    ASSERT_TRUE(game.WaitFor(20, 100, kRoomWall, kTimeoutMs)) << player->StandardError();
    ExpectPixels(game, {{"the door", 700, 300, kDoor},
                        {"the interface's border at the bottom", 400, 537, kInterfaceBorder}});
    EXPECT_TRUE(Shows(game, {250, 234, 282, 250}, kKey)) << "the key on the shelf";

    // The hero speaks his first line, then walks where the floor is clicked.
    ASSERT_TRUE(WaitShows(game, kAboveTheInterface, kText)) << "the hero's first line";
    ASSERT_TRUE(WaitShows(game, kAboveTheInterface, kText, false)) << "the first line ends";
    ClickAt(game, 150, 490);
    ASSERT_TRUE(WaitShows(game, {130, 400, 170, 440}, kHeroSkin)) << "the hero after a walk";

    // Looked at, the key on the shelf: the hero walks below it and says what he sees.
    ClickAt(game, 40, 568);
    ClickAt(game, 266, 242);
    ASSERT_TRUE(WaitShows(game, {250, 350, 282, 380}, kHeroSkin)) << "the hero below the key";
    ASSERT_TRUE(WaitShows(game, kAboveTheInterface, kText)) << "the hero on the key";
    ASSERT_TRUE(WaitShows(game, kAboveTheInterface, kText, false)) << "his line on the key ends";

    // Taken, it leaves the shelf for the inventory's first slot.
    ClickAt(game, 152, 568);
    ClickAt(game, 266, 242);
    ASSERT_TRUE(WaitShows(game, {300, 544, 347, 591}, kKey)) << "the key in the inventory";
    EXPECT_FALSE(Shows(game, {250, 234, 282, 250}, kKey)) << "the key left on the shelf";

    // The key used with the door: after the fade, the garden.
    ASSERT_TRUE(WaitShows(game, kAboveTheInterface, kText, false)) << "his line on taking ends";
    ClickAt(game, 96, 568);
    ClickAt(game, 323, 568);
    ClickAt(game, 700, 300);
    ASSERT_TRUE(game.WaitFor(20, 20, kSky, kTimeoutMs)) << "the garden";

    // Used, the gnome opens the dialog box with the choices its conditions let through.
    ClickAt(game, 96, 568);
    ClickAt(game, 720, 440);
    ASSERT_TRUE(game.WaitFor(400, 417, kDialogBorder, kTimeoutMs)) << "the dialog box";
    ASSERT_TRUE(Shows(game, {0, 418, 200, 450}, kText)) << "the dialog's choices";

    // The first choice: the box closes while the gnome's answer is spoken; a right click ends
    // its wait for a click, and the box comes back with the choice it opened.
    constexpr TArea kDialogBox = {400, 417, 400, 417};
    ClickAt(game, 40, 422);
    ASSERT_TRUE(WaitShows(game, kDialogBox, kDialogBorder, false)) << "the box closes";
    ASSERT_TRUE(WaitShows(game, kAboveTheInterface, kText)) << "the answer to the first choice";
    std::this_thread::sleep_for(std::chrono::milliseconds(2500));
    ClickAt(game, 400, 300, 3);
    ASSERT_TRUE(WaitShows(game, kDialogBox, kDialogBorder)) << "the box after the first answer";

    // The second choice, then goodbye: the box stays closed after it.
    ClickAt(game, 40, 438);
    ASSERT_TRUE(WaitShows(game, kDialogBox, kDialogBorder, false)) << "the box closes again";
    std::this_thread::sleep_for(std::chrono::milliseconds(2500));
    ClickAt(game, 400, 300, 3);
    ASSERT_TRUE(WaitShows(game, kDialogBox, kDialogBorder)) << "the box after the second answer";
    ClickAt(game, 40, 454);
    ASSERT_TRUE(WaitShows(game, kDialogBox, kDialogBorder, false)) << "the box after goodbye";
    ASSERT_TRUE(WaitShows(game, kAboveTheInterface, kText, false)) << "goodbye ends";
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    EXPECT_FALSE(Shows(game, kDialogBox, kDialogBorder)) << "the box after goodbye";

    // Walking right, the hero takes the view with him until the chest comes into view.
    ClickAt(game, 790, 490);
    ASSERT_TRUE(WaitForScrolledView(game)) << "the view following the hero";
    const int chestX = ChestLeft(game);
    ASSERT_GE(chestX, 0) << "the chest, scrolled into view";

    // Used, the chest pays out what the gnome promised, and the game ends itself.
    ClickAt(game, 96, 568);
    ClickAt(game, (chestX + kGameWidth) / 2, 465);
    ASSERT_TRUE(WaitShows(game, kAboveTheInterface, kText)) << "the win";
    ASSERT_TRUE(player->WaitForExit(kTimeoutMs)) << "the game quits after the win";
    EXPECT_EQ(player->ExitCode(), 0) << player->StandardError();

    // The music has played all along.
    EXPECT_GT(WaveFile::Peak(Sound()), 4000) << "the music";
    const std::string log = Log();
    EXPECT_EQ(log.find("Error"), std::string::npos) << log;
}

INSTANTIATE_TEST_SUITE_P(ProjectFileAndGameFile, DemoPlayTest,
                         ::testing::Values("demo.xml", "demo.qvg"),
                         [](const auto& info) {
                             return std::string(info.param).substr(5) == "xml" ? "ProjectFile"
                                                                              : "GameFile";
                         });
