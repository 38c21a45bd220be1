#include <gtest/gtest.h>
#include <sys/resource.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "games/demo/demo_game.h"

using namespace Demo;

namespace {

constexpr TArea kFirstSlot = SlotThumbnail(0);
constexpr TArea kFirstDescription = SlotCaption(0);
constexpr TArea kInventorySlot = {300, 544, 347, 591};

// With a file-size limit on the running player below the savegame's size, a save fails as
// on a full disk: the player says so, plays on, and the menu's slot stays empty, without a
// file. The limit leaves room for the log to grow, so that the warning reaches it.
void SaveBeyondAFileSizeLimit(TShownGame& game, TPlayerProcess& player, const TDemoHome& demo) {
    rlimit unlimited{};
    ASSERT_EQ(prlimit(player.Pid(), RLIMIT_FSIZE, nullptr, &unlimited), 0);
    const rlimit limit{demo.Log().size() + 4096, unlimited.rlim_max};
    ASSERT_EQ(prlimit(player.Pid(), RLIMIT_FSIZE, &limit, nullptr), 0);
    ClickAt(game, 140, 180);
    Press(game, kSaveButton);
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(kTimeoutMs);
    while (demo.Log().find("SaveGame: Write to disk failed") == std::string::npos &&
           std::chrono::steady_clock::now() < end && !player.HasExited()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    prlimit(player.Pid(), RLIMIT_FSIZE, &unlimited, nullptr);
    ASSERT_FALSE(player.HasExited()) << "the save ended the player";
    ASSERT_NE(demo.Log().find("SaveGame: Write to disk failed"), std::string::npos) << demo.Log();
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    ASSERT_TRUE(game.Grab());
    EXPECT_FALSE(Shows(game, kFirstDescription, kText)) << "the slot is still empty";
    const std::filesystem::path savegames = demo.Home().File("data/qvplayer/Demo/Savegames");
    EXPECT_TRUE(!std::filesystem::exists(savegames) ||
                std::filesystem::is_empty(savegames)) << "no file, half-written or whole";
}

// The errors in the log other than those of the save beyond the limit.
std::vector<std::string> UnexpectedErrors(const std::string& log) {
    std::vector<std::string> errors;
    size_t start = 0;
    for (size_t end; (end = log.find('\n', start)) != std::string::npos; start = end + 1) {
        const std::string line = log.substr(start, end - start);
        if (line.find("Error") == std::string::npos) continue;
        if (line.find("into composed file") != std::string::npos ||
            line.find("Failed to write the composed file") != std::string::npos) {
            continue;
        }
        errors.push_back(line);
    }
    return errors;
}

// The garden as saved: the view where it was (its grass row as then, with the pointer
// where it was then), the key in the inventory.
void ExpectTheSavedGarden(TShownGame& game, const std::vector<uint32_t>& savedGrass) {
    ASSERT_TRUE(game.WaitFor(20, 20, kSky, kTimeoutMs)) << "the garden";
    ASSERT_TRUE(game.MoveTo(700, 300));
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(kTimeoutMs);
    while (!game.Grab() || GrassRow(game) != savedGrass) {
        ASSERT_LT(std::chrono::steady_clock::now(), end) << "the view where it was saved";
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    EXPECT_TRUE(Shows(game, kInventorySlot, kKey)) << "the key in the inventory";
}

// The gnome's first question answered: the script's global counts one.
void AskWhoHeIs(TShownGame& game) {
    ASSERT_NO_FATAL_FAILURE(OpenTheGnomesDialog(game));
    ClickAt(game, kChoiceX, ChoiceY(0));
    ASSERT_NO_FATAL_FAILURE(HearTheAnswer(game, "who are you"));
    ASSERT_NO_FATAL_FAILURE(SayGoodbye(game));
}

// From the chest the hero walks back until the view has followed him, and asks the gnome,
// wherever he is on screen now, about the treasure: the global counts one more.
void WalkBackAndAskOfTheTreasure(TShownGame& game) {
    ClickAt(game, 100, 490);
    ASSERT_TRUE(WaitForScrolledView(game)) << "the view following the hero back";
    int tipX = 0, tipY = 0;
    ASSERT_TRUE(FindTheGnomesHat(game, tipX, tipY)) << "the gnome in view";
    ASSERT_NO_FATAL_FAILURE(OpenTheGnomesDialogAt(game, tipX, tipY + 40));
    ClickAt(game, kChoiceX, ChoiceY(1));
    ASSERT_NO_FATAL_FAILURE(HearTheAnswer(game, "is there a treasure"));
    ASSERT_NO_FATAL_FAILURE(SayGoodbye(game));
}

// Used with one question answered, the chest stays stuck: its line ends and the garden
// stays, where the win would have left for the closing screen.
void ExpectTheChestStuck(TShownGame& game, int chestX) {
    ASSERT_NO_FATAL_FAILURE(UseTheChest(game, chestX));
    ASSERT_TRUE(WaitShows(game, kAboveTheInterface, kText, false)) << "the chest's line ends";
    std::this_thread::sleep_for(std::chrono::milliseconds(1000));
    ASSERT_TRUE(game.Grab());
    EXPECT_TRUE(Shows(game, {0, 400, 799, 520}, kChest)) << "the chest, still stuck";
}

void QuitFromTheMenu(TShownGame& game, TPlayerProcess& player) {
    ASSERT_TRUE(game.Key("m"));
    ASSERT_NO_FATAL_FAILURE(WaitForTheMenu(game));
    Press(game, kQuitButton);
    ASSERT_TRUE(player.WaitForExit(kTimeoutMs)) << "the player ends from the menu";
    EXPECT_EQ(player.ExitCode(), 0) << player.StandardError();
}

}  // namespace

// Saved in the garden through the menu once the gnome has answered one question (which the
// script counts in a global) and the view has followed the hero to the chest, after a first
// save beyond a file-size limit failed and left the slot empty; played on,
// the second question answered; loaded through the menu: the garden is back as it was, and
// the chest stays stuck, as the count of one says. Started again on that slot, the player
// goes straight to the same garden, the view exactly where it was, and the count of one
// is back: one more question opens the chest.
TEST(DemoSavegameTest, TheMenuSavesAndLoadsTheGameAndTheStartUpLoadsTheSlot) {
    TDemoHome demo;
    std::vector<uint32_t> savedGrass;
    int chestX = -1;
    {
        auto player = demo.Start("demo.xml");
        ASSERT_TRUE(player->WaitForWindow(kTimeoutMs)) << player->StandardError();
        TShownGame game(*player, kGameWidth, kGameHeight);
        ASSERT_NO_FATAL_FAILURE(PlayToTheGarden(game)) << player->StandardError();
        ASSERT_NO_FATAL_FAILURE(AskWhoHeIs(game));
        ASSERT_NO_FATAL_FAILURE(WalkToTheChest(game, chestX));
        ASSERT_TRUE(game.MoveTo(700, 300));
        ASSERT_TRUE(game.Grab());
        savedGrass = GrassRow(game);

        ASSERT_TRUE(game.Key("m"));
        ASSERT_NO_FATAL_FAILURE(WaitForTheMenu(game));
        EXPECT_FALSE(Shows(game, kFirstDescription, kText)) << "no savegame yet";
        ASSERT_NO_FATAL_FAILURE(SaveBeyondAFileSizeLimit(game, *player, demo));
        ClickAt(game, 140, 180);
        Press(game, kSaveButton);
        ASSERT_TRUE(WaitShows(game, kFirstDescription, kText)) << "the new slot's description";
        ASSERT_TRUE(WaitShows(game, kFirstSlot, kEmptySlot, false)) << "the slot's thumbnail";
        EXPECT_TRUE(std::filesystem::exists(
            demo.Home().File("data/qvplayer/Demo/Savegames/savegame00.dat")));

        Press(game, kBackButton);
        ASSERT_TRUE(game.WaitFor(20, 20, kSky, kTimeoutMs)) << "back in the garden";
        ASSERT_NO_FATAL_FAILURE(WalkBackAndAskOfTheTreasure(game));
        ASSERT_TRUE(game.Grab());
        ASSERT_NE(GrassRow(game), savedGrass);

        ClickAt(game, kMenuButtonX, kButtonsY);
        ASSERT_NO_FATAL_FAILURE(WaitForTheMenu(game));
        ClickAt(game, 140, 180);
        Press(game, kLoadButton);
        ASSERT_NO_FATAL_FAILURE(ExpectTheSavedGarden(game, savedGrass));
        ASSERT_NO_FATAL_FAILURE(ExpectTheChestStuck(game, chestX));
        ASSERT_NO_FATAL_FAILURE(QuitFromTheMenu(game, *player));
    }
    // The player starts with the pointer outside its window, where it has not seen it.
    ASSERT_TRUE(TShownGame::MovePointerOnScreen(1900, 1060));
    {
        auto player = demo.Start("demo.xml", {"-s", "0"});
        ASSERT_TRUE(player->WaitForWindow(kTimeoutMs)) << player->StandardError();
        TShownGame game(*player, kGameWidth, kGameHeight);
        ASSERT_NO_FATAL_FAILURE(ExpectTheSavedGarden(game, savedGrass)) << player->StandardError();
        ASSERT_NO_FATAL_FAILURE(WalkBackAndAskOfTheTreasure(game));
        ASSERT_NO_FATAL_FAILURE(WalkToTheChest(game, chestX));
        ASSERT_NO_FATAL_FAILURE(WinAndQuit(game, *player, chestX));
    }
    EXPECT_EQ(UnexpectedErrors(demo.Log()), std::vector<std::string>()) << demo.Log();
}
