#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "games/demo/demo_game.h"

using namespace Demo;

namespace {

// The console's bands are blue over the room's wall: the command row, and below it the
// output of the last command. Column 795 lies in the right margin, where no text goes.
bool IsConsoleBlue(uint32_t pixel) {
    const int red = int(pixel >> 16) & 0xFF;
    const int green = int(pixel >> 8) & 0xFF;
    const int blue = int(pixel) & 0xFF;
    return blue > red + 40 && blue > green + 40;
}

int BlueRowsAtTheRightEdge(TShownGame& game) {
    if (!game.Grab()) return -1;
    int rows = 0;
    for (int y = 0; y < 400; ++y) rows += IsConsoleBlue(game.At(795, y)) ? 1 : 0;
    return rows;
}

// Grabs frames until the count of blue rows satisfies the test; the last count.
template <typename Test>
int WaitForBlueRows(TShownGame& game, Test test) {
    int rows = -1;
    for (int tries = 0; tries < 100; ++tries) {
        rows = BlueRowsAtTheRightEdge(game);
        if (test(rows)) return rows;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return rows;
}

class DemoConsoleTest : public ::testing::Test {
protected:
    TDemoHome m_demo;
};

constexpr TArea kShelfKey = {250, 234, 282, 250};

}  // namespace

// In the project file, Tab opens the console; a command takes the key off the shelf, its
// answer shows below the command row, and Escape and Tab close the console again.
TEST_F(DemoConsoleTest, TheConsoleChangesTheGameOfTheProjectFile) {
    auto player = m_demo.Start("demo.xml");
    ASSERT_TRUE(player->WaitForWindow(kTimeoutMs)) << player->StandardError();
    TShownGame game(*player, kGameWidth, kGameHeight);
    ASSERT_NO_FATAL_FAILURE(PlayToTheRoom(game)) << player->StandardError();
    ASSERT_TRUE(Shows(game, kShelfKey, kKey)) << "the key on the shelf";
    ASSERT_EQ(BlueRowsAtTheRightEdge(game), 0);

    ASSERT_TRUE(game.Key("Tab"));
    const int commandRow = WaitForBlueRows(game, [](int rows) { return rows > 0; });
    ASSERT_GT(commandRow, 0) << "the command row";

    ASSERT_TRUE(game.Type("SET CONDITION \"Key on shelf\" FALSE"));
    ASSERT_TRUE(game.Key("Return"));
    EXPECT_TRUE(WaitShows(game, kShelfKey, kKey, false)) << "the key left the shelf";
    EXPECT_GT(WaitForBlueRows(game, [&](int rows) { return rows > commandRow; }), commandRow)
        << "the command's answer below the command row";

    ASSERT_TRUE(game.Key("Escape"));
    ASSERT_TRUE(game.Key("Tab"));
    EXPECT_EQ(WaitForBlueRows(game, [](int rows) { return rows == 0; }), 0) << "closed";
    EXPECT_FALSE(Shows(game, kShelfKey, kKey)) << "the key stays gone";
    const std::string log = m_demo.Log();
    EXPECT_EQ(log.find("Error"), std::string::npos) << log;
}

// A script run from the console tries to write a file, by io and by a shell: neither is
// there, the script's errors come back to it, nothing is written and the game plays on.
TEST_F(DemoConsoleTest, AScriptThatTriesToWriteAFileWritesNothingAndTheGamePlaysOn) {
    auto player = m_demo.Start("demo.xml", {"-ll", "info"});
    ASSERT_TRUE(player->WaitForWindow(kTimeoutMs)) << player->StandardError();
    TShownGame game(*player, kGameWidth, kGameHeight);
    ASSERT_NO_FATAL_FAILURE(PlayToTheRoom(game)) << player->StandardError();
    ASSERT_TRUE(game.Key("Tab"));
    const int commandRow = WaitForBlueRows(game, [](int rows) { return rows > 0; });
    ASSERT_GT(commandRow, 0) << "the command row";

    ASSERT_TRUE(game.Type("EXEC for _, f in ipairs({function() io.open(\"escaped.txt\", \"w\")"
                          ":write(\"x\") end, function() os.execute(\"touch escaped.txt\") end})"
                          " do print(\"tried\", pcall(f)) end"));
    ASSERT_TRUE(game.Key("Return"));
    EXPECT_GT(WaitForBlueRows(game, [&](int rows) { return rows > commandRow; }), commandRow)
        << "the script's answer below the command row";

    ASSERT_TRUE(game.Type("SET CONDITION \"Key on shelf\" FALSE"));
    ASSERT_TRUE(game.Key("Return"));
    EXPECT_TRUE(WaitShows(game, kShelfKey, kKey, false)) << "the game plays on";
    ASSERT_TRUE(game.Key("Escape"));
    ASSERT_TRUE(game.Key("Tab"));
    EXPECT_EQ(WaitForBlueRows(game, [](int rows) { return rows == 0; }), 0) << "closed";

    EXPECT_FALSE(m_demo.Home().Exists("work/escaped.txt"));
    EXPECT_FALSE(m_demo.Home().Exists("escaped.txt"));
    const std::string log = m_demo.Log();
    EXPECT_NE(log.find("attempt to index global 'io' (a nil value)"), std::string::npos) << log;
    EXPECT_NE(log.find("attempt to call field 'execute' (a nil value)"), std::string::npos)
        << log;
    EXPECT_EQ(log.find("Error"), std::string::npos) << log;
}

// In the compiled game, Tab opens nothing.
TEST_F(DemoConsoleTest, TabOpensNothingInTheGameFile) {
    auto player = m_demo.Start("demo.qvg");
    ASSERT_TRUE(player->WaitForWindow(kTimeoutMs)) << player->StandardError();
    TShownGame game(*player, kGameWidth, kGameHeight);
    ASSERT_NO_FATAL_FAILURE(PlayToTheRoom(game)) << player->StandardError();
    ASSERT_TRUE(game.Key("Tab"));
    std::this_thread::sleep_for(std::chrono::milliseconds(1000));
    EXPECT_EQ(BlueRowsAtTheRightEdge(game), 0);
}
