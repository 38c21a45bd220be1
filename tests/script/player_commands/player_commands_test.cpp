/*
 * Runs short Lua snippets against a test game and checks the result from both sides: the text or
 * log lines that come back to the script, and the state the C++ side then reports. Run gives back
 * the logged lines, so an empty list means the command passed without complaint, while Eval gives
 * the value of an expression as text. The mapping from game to window coordinates is tested apart
 * from these, as a plain function without Lua or a fixture.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "scene/action_commands/action_command_fixture.h"
#include "scene/actions/action_command_ids.h"
#include "script/player_commands/cursor_commands.h"
#include "script/script_fixture.h"

namespace {

using TLines = std::vector<std::string>;

// The Lua state over the action test game: its running actions, animations and sound.
class PlayerCommandsTest : public testing::Test {
protected:
    TLines Run(const std::string& code) { return lua.Run(code); }
    std::string Eval(const std::string& expression) { return lua.Eval(expression); }

    TActionCommandFixture game;
    // Has to be declared after the game: members are built in order, and this one takes the game's
    // database. It is also destroyed first, so the Lua state closes while the database still
    // exists.
    TScriptRunner lua{game.Db(), ""};
};

TEST_F(PlayerCommandsTest, VolumesAreNumberedMusicSoundSpeech) {
    game.Sound().SetVolumes(80, 60, 40);
    game.Sound().TakeCalls();
    // The three volumes differ and are joined into one text, so two swapped types would show:
    // music and sound exchanged would read 608040.
    EXPECT_EQ(Eval("getVolume(eMusicVolume) .. getVolume(eSoundVolume) .. "
                   "getVolume(eSpeechVolume)"),
              "806040");
    // Zero is a valid volume, and setting one type must leave the other two as they were.
    EXPECT_EQ(Run("setVolume(eSpeechVolume, 0)"), TLines{});
    EXPECT_EQ(game.Sound().GetMusicVolume(), 80);
    EXPECT_EQ(game.Sound().GetSoundVolume(), 60);
    EXPECT_EQ(game.Sound().GetSpeechVolume(), 0);
    Run("setVolume(eSoundVolume, 100)");
    EXPECT_EQ(game.Sound().GetSoundVolume(), 100);
    EXPECT_EQ(game.Sound().GetMusicVolume(), 80);
}

TEST_F(PlayerCommandsTest, VolumeCommandsRefuseTypesAndVolumesOutOfRange) {
    const std::vector<std::pair<const char*, TLines>> cases = {
        {"getVolume(3)",
         {"Warning: Invalid sound type 3.",
          "Error: Failed to run string in Lua: [string \"getVolume(3)\"]:1: Failed to execute "
          "command getVolume",
          "Error: String content: getVolume(3)"}},
        {"setVolume(-1, 50)",
         {"Warning: Invalid sound type -1.",
          "Error: Failed to run string in Lua: [string \"setVolume(-1, 50)\"]:1: Failed to "
          "execute command setVolume",
          "Error: String content: setVolume(-1, 50)"}},
        {"setVolume(eMusicVolume, 150)",
         {"Warning: Invalid volume 150. Volume must be between 0 and 100.",
          "Error: Failed to run string in Lua: [string \"setVolume(eMusicVolume, 150)\"]:1: "
          "Failed to execute command setVolume",
          "Error: String content: setVolume(eMusicVolume, 150)"}},
    };
    for (const auto& [code, lines] : cases) EXPECT_EQ(Run(code), lines) << code;
    EXPECT_EQ(game.Sound().GetMusicVolume(), 100);
}

TEST_F(PlayerCommandsTest, ActionsStartByPathOrObjectAndStopByEitherObject) {
    TQuorvellanObject action = game.Action({{.command = eCmdWait, .i = 1000}}, "Waiting");
    EXPECT_EQ(Eval("startAction('Actions[Waiting]'):isEmpty()"), "false");
    EXPECT_EQ(CountRunningActions(), 1u);
    // Starting it again gives the one running.
    Run("again = startAction(getObject('Actions[Waiting]'))");
    EXPECT_EQ(CountRunningActions(), 1u);
    // Compares ids because two userdata of one object are not equal in Lua.
    EXPECT_EQ(Eval("again:getId().id"),
              std::to_string(GetRunningAction(0)->GetId().objectId));
    Run("stopAction(again)");
    // The count is read after this call, so the test does not rely on stopAction taking the action
    // off the list itself.
    RemoveFinishedActions();
    EXPECT_EQ(CountRunningActions(), 0u);
    Run("startAction('Actions[Waiting]') stopAction('Actions[Waiting]')");
    RemoveFinishedActions();
    EXPECT_EQ(CountRunningActions(), 0u);
    EXPECT_EQ(Eval("startAction(emptyObject):isEmpty()"), "true");
}

TEST_F(PlayerCommandsTest, StartAnimationTakesOnlyABooleanAsItsDirection) {
    // Lua counts 1 as true in a condition, yet the command refuses it as a direction; leaving the
    // argument out is accepted.
    TLines lines = Run("startAnimation(emptyObject, 1)");
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0], "Error: Wrong argument type for Argument #2 (expected bool)");
    EXPECT_EQ(Eval("startAnimation(emptyObject):isEmpty()"), "true");
}

TEST_F(PlayerCommandsTest, TheCursorCommandsWorkInGameCoordinates) {
    EXPECT_EQ(Eval("getCursorPos().x .. ',' .. getCursorPos().y"), "0,0");
    EXPECT_EQ(Run("setCursorPos({x = 10, y = 20})"), TLines{});
    TLines lines = Run("setCursorPos(10, 20)");
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0], "Error: Wrong argument type for Argument #1 (expected point)");
}

TEST(GameToWindowPointTest, MapsIntoTheDisplayedGameArea) {
    struct TCase {
        TPoint game, gameSize;
        TRect area;
        TPoint window;
    };
    // The expected point is the area's corner plus the game point scaled by area size over game
    // size, with the fraction dropped: 799 * 1024 / 800 is 1022.72, giving 1022. A game size of
    // zero gives the corner itself.
    const std::vector<TCase> cases = {
        {{0, 0}, {800, 600}, {0, 0, 800, 600}, {0, 0}},
        {{0, 0}, {800, 600}, {160, 0, 960, 720}, {160, 0}},
        {{400, 300}, {800, 600}, {160, 0, 960, 720}, {640, 360}},
        {{799, 599}, {800, 600}, {0, 60, 1024, 768}, {1022, 826}},
        {{100, 100}, {640, 480}, {0, 0, 320, 240}, {50, 50}},
        {{1, 1}, {3, 3}, {10, 10, 2, 2}, {10, 10}},
        {{5, 5}, {0, 0}, {7, 8, 100, 100}, {7, 8}},
    };
    for (const TCase& row : cases) {
        TPoint window = GameToWindowPoint(row.game, row.gameSize, row.area);
        EXPECT_EQ(window, row.window) << row.game.x << "," << row.game.y;
    }
}

}  // namespace
