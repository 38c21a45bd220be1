#include <gtest/gtest.h>

#include <string>

#include "games/demo/demo_game.h"

using namespace Demo;

namespace {

// The door, unlocked, open onto the garden (games/demo/make/make_assets.py).
constexpr uint32_t kDoorwaySky = 0x6EA0DC;

class DemoPlayTest : public ::testing::TestWithParam<const char*> {
protected:
    TDemoHome m_demo;
};

// From the garden the gate leads back into the room, where the door stands open as it was
// left; used, it leads out into the garden again.
void BackThroughTheOpenDoor(TShownGame& game) {
    ASSERT_TRUE(WaitShows(game, kAboveTheInterface, kText, false)) << "the door's line ends";
    ClickAt(game, kUseX, kButtonsY);
    ClickAt(game, 30, 400);
    ASSERT_TRUE(game.WaitFor(20, 100, kRoomWall, kTimeoutMs)) << "back in the room";
    ASSERT_TRUE(game.WaitFor(700, 300, kDoorwaySky, kTimeoutMs)) << "the door stands open";
    ClickAt(game, kUseX, kButtonsY);
    ClickAt(game, 700, 300);
    ASSERT_TRUE(game.WaitFor(20, 20, kSky, kTimeoutMs)) << "out through the open door";
}

// On the closing screen neither the keys of the menu nor a click where the command bar and
// its menu button were lead back: the screen stays, with nothing of the bar over it.
void ExpectNoWayBackIntoTheGame(TShownGame& game) {
    EXPECT_FALSE(Shows(game, {0, 536, 799, 599}, kInterfaceBorder)) << "the command bar";
    for (const char* key : {"m", "Escape"}) ASSERT_TRUE(game.Key(key)) << key;
    ClickAt(game, 224, kButtonsY);
    ClickAt(game, 620, 430);
    ASSERT_NO_FATAL_FAILURE(LetFramesPass(game, 50));
    ASSERT_TRUE(game.Grab());
    EXPECT_TRUE(Shows(game, kTheEnd, kTitle)) << "still the closing screen";
    EXPECT_FALSE(Shows(game, kMenuHintLine, kMenuHint)) << "the menu";
}

}  // namespace

TEST_P(DemoPlayTest, TheDemoPlaysFromTheLoadingScreenToTheWin) {
    auto player = m_demo.Start(GetParam());
    ASSERT_TRUE(player->WaitForWindow(kTimeoutMs)) << player->StandardError();
    TShownGame game(*player, kGameWidth, kGameHeight);

    ASSERT_NO_FATAL_FAILURE(PlayToTheRoom(game)) << player->StandardError();
    ExpectPixels(game, {{"the door", 700, 300, kDoor},
                        {"the interface's border at the bottom", 400, 537, kInterfaceBorder}});
    EXPECT_TRUE(Shows(game, {250, 234, 282, 250}, kKey)) << "the key on the shelf";

    // The hero walks where the floor is clicked.
    ClickAt(game, 150, 490);
    ASSERT_TRUE(WaitShows(game, {130, 400, 170, 440}, kHeroSkin)) << "the hero after a walk";

    // Looked at, the key on the shelf: the hero walks below it and says what he sees.
    ClickAt(game, kLookAtX, kButtonsY);
    ClickAt(game, 266, 242);
    ASSERT_TRUE(WaitShows(game, {250, 350, 282, 380}, kHeroSkin)) << "the hero below the key";
    ASSERT_TRUE(WaitShows(game, kAboveTheInterface, kText)) << "the hero on the key";
    ASSERT_TRUE(WaitShows(game, kAboveTheInterface, kText, false)) << "his line on the key ends";

    // Taken, it leaves the shelf for the inventory; used with the door, it opens the garden.
    ASSERT_NO_FATAL_FAILURE(TakeTheKey(game));
    EXPECT_FALSE(Shows(game, {250, 234, 282, 250}, kKey)) << "the key left on the shelf";
    ASSERT_NO_FATAL_FAILURE(OpenTheDoor(game));
    ASSERT_NO_FATAL_FAILURE(BackThroughTheOpenDoor(game));

    // The gnome's dialog: each answer closes the box while it is spoken, and goodbye closes it
    // for good.
    ASSERT_NO_FATAL_FAILURE(AskTheGnome(game));
    ASSERT_NO_FATAL_FAILURE(LetFramesPass(game, 100));
    ASSERT_TRUE(game.Grab());
    EXPECT_FALSE(Shows(game, kDialogBox, kDialogBorder)) << "the box after goodbye";

    // Walking right, the hero takes the view with him until the chest comes into view.
    int chestX = -1;
    ASSERT_NO_FATAL_FAILURE(WalkToTheChest(game, chestX));

    // Used, the chest pays out what the gnome promised; the game ends on its closing screen,
    // whose quit button is its only way out.
    ASSERT_NO_FATAL_FAILURE(Win(game, chestX));
    ASSERT_NO_FATAL_FAILURE(ExpectNoWayBackIntoTheGame(game));
    ASSERT_NO_FATAL_FAILURE(QuitFromTheEnd(game, *player));

    // The music has played all along.
    EXPECT_GT(WaveFile::Peak(m_demo.Sound()), 4000) << "the music";
    const std::string log = m_demo.Log();
    EXPECT_EQ(log.find("Error"), std::string::npos) << log;
}

INSTANTIATE_TEST_SUITE_P(ProjectFileAndGameFile, DemoPlayTest,
                         ::testing::Values("demo.xml", "demo.qvg"),
                         [](const auto& info) {
                             return std::string(info.param).substr(5) == "xml" ? "ProjectFile"
                                                                              : "GameFile";
                         });
