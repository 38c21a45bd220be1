#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "games/demo/demo_game.h"

using namespace Demo;

namespace {

// The chest opens only through the game's script, which counts the different questions the
// gnome has answered: with one answered, it stays stuck and the game goes on. The script's
// print goes to the log at the info level.
class DemoScriptTest : public ::testing::Test {
protected:
    TDemoHome m_demo;
};

}  // namespace

TEST_F(DemoScriptTest, WithOneQuestionAnsweredTheScriptLeavesTheChestStuck) {
    auto player = m_demo.Start("demo.xml", {"-ll", "info"});
    ASSERT_TRUE(player->WaitForWindow(kTimeoutMs)) << player->StandardError();
    TShownGame game(*player, kGameWidth, kGameHeight);
    ASSERT_NO_FATAL_FAILURE(PlayToTheGarden(game)) << player->StandardError();

    ASSERT_NO_FATAL_FAILURE(OpenTheGnomesDialog(game));
    ClickAt(game, kChoiceX, ChoiceY(0));
    ASSERT_NO_FATAL_FAILURE(HearTheAnswer(game, "who are you"));
    // "Who are you?" once more: the same question counts once.
    ClickAt(game, kChoiceX, ChoiceY(0));
    ASSERT_NO_FATAL_FAILURE(HearTheAnswer(game, "who are you, again"));
    ASSERT_NO_FATAL_FAILURE(SayGoodbye(game));

    int chestX = -1;
    ASSERT_NO_FATAL_FAILURE(WalkToTheChest(game, chestX));
    ASSERT_NO_FATAL_FAILURE(UseTheChest(game, chestX));
    ASSERT_TRUE(WaitShows(game, kAboveTheInterface, kText, false)) << "the stuck line ends";
    std::this_thread::sleep_for(std::chrono::milliseconds(1000));
    ASSERT_TRUE(game.Grab()) << "the game goes on";
    EXPECT_TRUE(Shows(game, {0, 400, 799, 520}, kChest)) << "the chest, still there";

    const std::string log = m_demo.Log();
    EXPECT_NE(log.find("The gnome has answered 1 questions"), std::string::npos) << log;
    EXPECT_EQ(log.find("Error"), std::string::npos) << log;
}

TEST_F(DemoScriptTest, WithBothQuestionsAnsweredTheScriptOpensTheChest) {
    auto player = m_demo.Start("demo.qvg", {"-ll", "info"});
    ASSERT_TRUE(player->WaitForWindow(kTimeoutMs)) << player->StandardError();
    TShownGame game(*player, kGameWidth, kGameHeight);
    ASSERT_NO_FATAL_FAILURE(PlayToTheGarden(game)) << player->StandardError();
    ASSERT_NO_FATAL_FAILURE(AskTheGnome(game));

    int chestX = -1;
    ASSERT_NO_FATAL_FAILURE(WalkToTheChest(game, chestX));
    ASSERT_NO_FATAL_FAILURE(WinAndQuit(game, *player, chestX));

    const std::string log = m_demo.Log();
    EXPECT_NE(log.find("The gnome has answered 2 questions"), std::string::npos) << log;
    EXPECT_EQ(log.find("Error"), std::string::npos) << log;
}
