#include <gtest/gtest.h>

#include <string>

#include "games/demo/demo_game.h"

using namespace Demo;

namespace {

class DemoPlayTest : public ::testing::TestWithParam<const char*> {
protected:
    TDemoHome m_demo;
};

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

    // The gnome's dialog: each answer closes the box while it is spoken, and goodbye closes it
    // for good.
    ASSERT_NO_FATAL_FAILURE(AskTheGnome(game));
    ASSERT_NO_FATAL_FAILURE(LetFramesPass(game, 100));
    ASSERT_TRUE(game.Grab());
    EXPECT_FALSE(Shows(game, kDialogBox, kDialogBorder)) << "the box after goodbye";

    // Walking right, the hero takes the view with him until the chest comes into view.
    int chestX = -1;
    ASSERT_NO_FATAL_FAILURE(WalkToTheChest(game, chestX));

    // Used, the chest pays out what the gnome promised; the game ends on its closing screen.
    ASSERT_NO_FATAL_FAILURE(WinAndQuit(game, *player, chestX));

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
