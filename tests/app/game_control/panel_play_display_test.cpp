#include <signal.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <thread>

#include "fixture_game_player.h"
#include "support/player_process.h"
#include "support/real_input.h"
#include "support/temp_directory.h"

namespace {

constexpr int kTimeoutMs = kPlayerHangMs;

// The fixture game's colours: the panel, its two commands highlighted or not, an empty
// slot, the letters of the action text and the screen beside the hall's small picture.
constexpr uint32_t kPanel = 0x303030;
constexpr uint32_t kUseOn = 0xFF8000;
constexpr uint32_t kUseOff = 0x804000;
constexpr uint32_t kLookOn = 0x00C0FF;
constexpr uint32_t kLookOff = 0x006080;
constexpr uint32_t kSlot = 0x505050;
constexpr uint32_t kLetter = 0xFFFFFF;
constexpr uint32_t kClear = 0x000000;
constexpr uint32_t kHandActive = 0x00FF00;
constexpr uint32_t kHandInactive = 0x008000;

// The top left of the two commands, away from the pointer and the action text beside it.
constexpr int kUseX = 7, kUseY = 212;
constexpr int kLookX = 52, kLookY = 212;

// The action text starts at the pointer (or the cursor's right edge) in letters 8 pixels
// wide: 48 pixels to the right lies within "Use Chest", past "Use ".
constexpr int kTextProbe = 48;

// The real player on the fixture game, from its first frame with the panel; each test ends
// it as the desktop would and expects a clean end.
class PanelPlayTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_player.WaitForWindow(kTimeoutMs)) << m_player.StandardError();
        ASSERT_TRUE(m_game.WaitFor(300, 205, kPanel, kTimeoutMs)) << m_player.StandardError();
    }
    void TearDown() override {
        m_player.Signal(SIGTERM);
        ASSERT_TRUE(m_player.WaitForExit(kTimeoutMs));
        EXPECT_EQ(m_player.ExitCode(), 0) << m_player.StandardError();
    }

    static TPlayerProcess StartInFixtureHome(TTempDirectory& home) {
        MakeFixtureGameHome(home);
        return StartPlayer(home);
    }

    TTempDirectory m_home;
    TPlayerProcess m_player = StartInFixtureHome(m_home);
    TShownGame m_game{m_player, 320, 240};
};

}  // namespace

// The real player on the fixture game, played with real X input: a click on a command of
// the panel makes it the highlighted one; over the hall's chest the action text names it and
// the cursor takes the command's active form.
TEST_F(PanelPlayTest, ClickingACommandAndHoveringTheChestShowInTheFrame) {
    // The panel opens with its standard command, Look, highlighted, and no items.
    EXPECT_EQ(m_game.At(kLookX, kLookY), kLookOn);
    EXPECT_EQ(m_game.At(kUseX, kUseY), kUseOff);
    EXPECT_EQ(m_game.At(150, 210), kSlot);
    EXPECT_EQ(m_game.At(115, 220), kPanel) << "the up arrow is hidden";

    ASSERT_TRUE(m_game.MoveTo(25, 220));
    ASSERT_TRUE(m_game.Click(1));
    EXPECT_TRUE(m_game.WaitFor(kUseX, kUseY, kUseOn, kTimeoutMs));
    EXPECT_EQ(m_game.At(kLookX, kLookY), kLookOff);

    ASSERT_TRUE(m_game.MoveTo(170, 135));
    EXPECT_TRUE(m_game.WaitFor(170 + kTextProbe, 139, kLetter, kTimeoutMs))
        << "the action text names the chest";
    // The cursor shows Use's hand, active over the chest, inactive over the floor.
    EXPECT_TRUE(m_game.WaitFor(171, 136, kHandActive, kTimeoutMs))
        << std::hex << m_game.At(171, 136);
    ASSERT_TRUE(m_game.MoveTo(120, 80));
    EXPECT_TRUE(m_game.WaitFor(120 + kTextProbe, 84, kClear, kTimeoutMs))
        << "over the floor it names nothing";
    EXPECT_TRUE(m_game.WaitFor(121, 81, kHandInactive, kTimeoutMs))
        << std::hex << m_game.At(121, 81);

    // A click on the chest with Use finds no action of the chest: Use stays the command.
    ASSERT_TRUE(m_game.MoveTo(170, 135));
    ASSERT_TRUE(m_game.Click(1));
    std::this_thread::sleep_for(std::chrono::milliseconds(600));
    ASSERT_TRUE(m_game.Grab());
    EXPECT_EQ(m_game.At(kUseX, kUseY), kUseOn);

    ASSERT_TRUE(m_game.MoveTo(70, 220));
    ASSERT_TRUE(m_game.Click(1));
    EXPECT_TRUE(m_game.WaitFor(kLookX, kLookY, kLookOn, kTimeoutMs));
    EXPECT_EQ(m_game.At(kUseX, kUseY), kUseOff);
}

// The key g gives the hero the fixture game's three items: the inventory shows the first
// two with the down arrow, and a click on the arrow scrolls to the last two.
TEST_F(PanelPlayTest, TheInventoryShowsTheItemsAndScrollsWithItsArrow) {
    constexpr uint32_t kKey = 0xE0E020;
    constexpr uint32_t kCoin = 0xA0A0A0;
    constexpr uint32_t kRope = 0x805020;
    constexpr uint32_t kUp = 0x600060;
    constexpr uint32_t kDown = 0x006060;

    ASSERT_TRUE(m_game.MoveTo(250, 100));
    ASSERT_TRUE(m_game.Key("g"));
    EXPECT_TRUE(m_game.WaitFor(138, 212, kKey, kTimeoutMs)) << std::hex << m_game.At(138, 212);
    EXPECT_EQ(m_game.At(178, 212), kCoin);
    EXPECT_EQ(m_game.At(212, 213), kDown);
    EXPECT_EQ(m_game.At(112, 214), kPanel) << "the up arrow stays hidden at the start";

    ASSERT_TRUE(m_game.MoveTo(215, 220));
    ASSERT_TRUE(m_game.Click(1));
    EXPECT_TRUE(m_game.WaitFor(138, 212, kCoin, kTimeoutMs)) << std::hex << m_game.At(138, 212);
    EXPECT_EQ(m_game.At(178, 212), kRope);
    EXPECT_EQ(m_game.At(112, 214), kUp);
}
