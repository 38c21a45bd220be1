#include <signal.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <thread>
#include <vector>

#include "support/fixture_game.h"
#include "support/player_process.h"
#include "support/temp_directory.h"

namespace {

constexpr int kTimeoutMs = 30000;
constexpr int kGameWidth = 320;
constexpr int kGameHeight = 240;

// The player's window read back, in game pixels: the game is letterboxed into the window.
class TShownFrame {
public:
    bool Grab(const TPlayerProcess& player) {
        if (!player.GrabWindow(m_pixels, m_width, m_height)) return false;
        m_scale = std::min(double(m_width) / kGameWidth, double(m_height) / kGameHeight);
        m_left = (m_width - int(kGameWidth * m_scale)) / 2;
        m_top = (m_height - int(kGameHeight * m_scale)) / 2;
        return m_scale > 0;
    }
    // The middle of the game pixel, as 0xRRGGBB.
    uint32_t At(int x, int y) const {
        const int wx = m_left + int((x + 0.5) * m_scale);
        const int wy = m_top + int((y + 0.5) * m_scale);
        return m_pixels[size_t(wy) * m_width + wx];
    }

private:
    std::vector<uint32_t> m_pixels;
    int m_width = 0;
    int m_height = 0;
    double m_scale = 0;
    int m_left = 0;
    int m_top = 0;
};

constexpr uint32_t kBackground = 0x408040;
constexpr uint32_t kCrate = 0xC03030;
constexpr uint32_t kLamp = 0x2040C0;
constexpr uint32_t kClear = 0x000000;

}  // namespace

// The fixture game's first scene: its small background at the top left, a lamp whose left
// half is its key colour, and a crate that overlaps the lamp. The crate comes first among the
// scene's objects, so it is drawn over the lamp.
TEST(FirstSceneTest, ThePlayerShowsTheFirstSceneWithItsObjectsInOrder) {
    TTempDirectory home;
    home.Write("work/.keep", "");
    FixtureGame::CopyInto(home, "game");
    TPlayerProcess player(TPlayerProcess::TOptions{
        home.Path(), home.File("work"), {"-w", home.File("game/game.xml")}});
    ASSERT_TRUE(player.WaitForWindow(kTimeoutMs)) << player.StandardError();

    // The window shows before the first frame of the game is drawn.
    TShownFrame frame;
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(kTimeoutMs);
    bool shown = false;
    while (!shown && std::chrono::steady_clock::now() < end) {
        shown = frame.Grab(player) && frame.At(2, 2) == kBackground && frame.At(45, 30) == kCrate;
        if (!shown) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    ASSERT_TRUE(shown) << player.StandardError();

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
