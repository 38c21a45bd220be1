/*
 * Types lines into the debug console of a loaded fixture game and compares the output and the
 * changed game state with what is expected. The fixture tests share the setup of
 * ConsoleCommandsTest, which starts the console before each test and clears the trace flags after
 * it. The gate tests load games of their own instead, one compiled and one with an altered font,
 * because they check whether the console opens at all. Within a test the lines build on each
 * other, since they all run against the same game.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/compiled_fixture_game.h"
#include "app/console/console_fixture.h"
#include "base/trace_flags.h"
#include "model/files/container_registry.h"
#include "support/log_capture.h"

namespace {

using TLines = std::vector<std::string>;

// The helpers read the game's state directly rather than through the console, so a command that
// prints success without changing anything is still caught.
class ConsoleCommandsTest : public TConsoleFixture, public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(StartConsole()); }
    // The trace flags are static and outlive the fixture, so flags a test leaves on would carry
    // over into the next test of the process.
    void TearDown() override { TTraceFlags::Clear(eTraceAnimations | eTraceActions | eTracePictures); }

    // The result of the search is dropped: for an unknown name the caller gets whatever
    // FindObjectByName left in the fresh object, so a misspelt name shows up only as a failed
    // check.
    TQuorvellanObject Named(int table, const std::string& name) {
        TQuorvellanObject found;
        m_game.Game().FindObjectByName(name, table, found);
        return found;
    }
    std::string CurrentScene() { return m_game.GameObject().GetLink(GameCurrentScene).GetName(); }
    // Looks at the current character, whoever that is. The item lines therefore have to run before
    // CHANGE CHARACTER makes it the Sidekick.
    bool HeroHolds(const std::string& item) {
        TQuorvellanObjectList items;
        m_game.Control().GetCurrentCharacter()->GetLinks(CharacterItems, 0, items);
        for (size_t i = 0; i < items.Count(); ++i) {
            if (items[i].GetName() == item) return true;
        }
        return false;
    }
    // Collects the flags that are on into one number, so that a single comparison also proves the
    // others off. The cases show the values: all three give 7, clearing the actions (2) leaves 5,
    // and clearing the pictures (4) leaves 1, the animations.
    static int TraceBits() {
        int bits = 0;
        for (int flag : {eTraceAnimations, eTraceActions, eTracePictures}) {
            if (TTraceFlags::IsOn(flag)) bits |= flag;
        }
        return bits;
    }
};

// Each line in turn, with the output it leaves and what it changed; a check of nothing is
// given as null.
TEST_F(ConsoleCommandsTest, LinesGiveTheirMessagesAndChanges) {
    struct TCase {
        const char* line;
        TLines output;
        std::function<bool()> changed;
    };
    // A reference, so the checks see the settings as each line leaves them. Their form differs
    // from what is typed: an alpha of 50 is kept as 0.5, font 1 as index 0, and colours with red
    // in the lowest byte, so FF0000 becomes 0x0000FF and 0x123456 becomes 0x563412.
    const TConsoleSettings& settings = m_console.GetSettings();
    // Looks the value up again on each call, so it gives the number as it stands after the line
    // just run.
    auto counter = [&] { return Named(eValues, "Counter").GetInt(ValueInt); };
    // The order is part of the test, as many lines rely on what an earlier one left behind.
    // Counter is set to 5 first, so the second attempt reports no change, and the refused "5x"
    // must leave the 5 in place; 2147483648 is one more than a 32-bit int holds. Likewise the
    // chest has to be added before it can be a duplicate, and removed before it can be missing.
    // Put a new line where the state it needs exists, and check that the lines after it still find
    // theirs.
    const std::vector<TCase> cases = {
        {"FOO", {"Invalid Command"}, nullptr},
        {"FOO BAR", {"Invalid Command"}, nullptr},
        {"HELP ME", {"Too Many Arguments"}, nullptr},
        {"PRINT", {"Invalid Command Argument"}, nullptr},
        {"PRINT FOO", {"Invalid Command Argument"}, nullptr},
        {"ADD FOO", {"Invalid Command Argument"}, nullptr},
        {"set value Counter 5", {"Value Changed"}, [&] { return counter() == 5; }},
        {"SET VALUE Counter 5", {"Value Not Changed"}, nullptr},
        {"SET VALUE Counter 5x", {"Invalid Command Value"}, [&] { return counter() == 5; }},
        {"SET VALUE Counter 2147483648", {"Invalid Command Value"}, nullptr},
        {"SET VALUE Counter -7", {"Value Changed"}, [&] { return counter() == -7; }},
        {"SET VALUE Nothing 1", {"Object Nothing Not Found"}, nullptr},
        {"SET VALUE Counter 1 2", {"Too Many Arguments"}, nullptr},
        {"SET CONDITION Lever MAYBE", {"Invalid Command Argument"}, nullptr},
        {"SET CONDITION Nothing TRUE", {"Object Nothing Not Found"}, nullptr},
        {"SET CONDITION Lever true", {"Condition Changed"},
         [&] { return Named(eConditions, "Lever").GetBool(ConditionValue); }},
        {"SET CONDITION Lever TRUE", {"Condition Not Changed"}, nullptr},
        {"SET OUTFIT Sidekick \"Hero walking\"", {"Outfit Does Not Belong To Character"}, nullptr},
        {"SET OUTFIT Hero Nothing", {"Object Nothing Not Found"}, nullptr},
        {"SET OUTFIT Hero \"Hero walking\"", {"Outfit Changed"}, nullptr},
        {"SET TRACE ALL ON", {"Trace Added"}, [] { return TraceBits() == 7; }},
        {"CLEAR TRACE ACTION", {"Trace Cleared"}, [] { return TraceBits() == 5; }},
        {"SET TRACE PICTURE OFF", {"Trace Cleared"}, [] { return TraceBits() == 1; }},
        {"SET TRACE FOO ON", {"Invalid Command Argument"}, nullptr},
        {"SET TRACE ACTION MAYBE", {"Invalid Command Argument"}, nullptr},
        {"CLEAR TRACE FOO", {"Invalid Command Argument"}, nullptr},
        {"SET CONSOLEALPHA 5", {"Invalid Command Value"}, [&] { return settings.textAlpha == 1.0f; }},
        {"SET CONSOLEALPHA 50", {}, [&] { return settings.textAlpha == 0.5f; }},
        {"SET CONSOLEBGALPHA 0", {}, [&] { return settings.backgroundAlpha == 0.0f; }},
        {"SET CONSOLECOMMANDBGALPHA 101", {"Invalid Command Value"}, nullptr},
        {"SET CONSOLEBGCOLOR FF0000", {}, [&] { return settings.backgroundColor == 0x0000FF; }},
        {"SET CONSOLEBGCOLOR green", {}, [&] { return settings.backgroundColor == 0x00FF00; }},
        {"SET CONSOLECOMMANDBGCOLOR 0x123456", {},
         [&] { return settings.commandBackgroundColor == 0x563412; }},
        {"SET CONSOLECOMMANDBGCOLOR 1234567", {"Invalid Command Value"}, nullptr},
        {"SET CONSOLECOMMANDBGCOLOR 12G", {"Invalid Command Value"}, nullptr},
        {"SET CONSOLEFONT 2", {"Invalid Command Value"}, nullptr},
        {"SET CONSOLEFONT 1", {}, [&] { return settings.fontIndex == 0; }},
        {"SET CONSOLETEXTWRAP MAYBE", {"Invalid Command Argument"}, nullptr},
        {"SET CONSOLETEXTWRAP off", {}, [&] { return !settings.textWrap; }},
        {"SHOW TEXTURES MAYBE", {"Invalid Command Value"}, nullptr},
        {"SHOW ANIMATIONDETAILS ON", {}, [&] { return settings.viewerMode == eViewerAnimations; }},
        {"SHOW ANIMATIONDETAILS OFF", {}, [&] { return settings.viewerMode == eViewerOff; }},
        {"ADD ITEM \"Old Chest\"", {"Item Added"}, [&] { return HeroHolds("Old Chest"); }},
        {"ADD ITEM \"Old Chest\"", {"Item Already Exists"}, nullptr},
        {"REMOVE ITEM \"Old Chest\"", {"Item Removed"}, [&] { return !HeroHolds("Old Chest"); }},
        {"REMOVE ITEM \"Old Chest\"", {"Item Does Not Exist"}, nullptr},
        {"ADD ITEM \"Old Chest", {"Missing Closing Quote"}, nullptr},
        {"ADD ITEM Lamp", {"Object Lamp Not Found"}, nullptr},
        {"REMOVE ACTION Nothing", {"Object Nothing Not Found"}, nullptr},
        {"REMOVE ANIMATION 99999", {"Object 99999 Not Found"}, nullptr},
        {"SHOW CHARACTERANIMATION Nobody front", {"Object Nobody Not Found"}, nullptr},
        {"SHOW CHARACTERANIMATION Hero nothing", {"Object nothing Not Found"}, nullptr},
        {"SHOW OBJECTANIMATION Nothing flag", {"Object flag Not Found"}, nullptr},
        {"SHOW OBJECTANIMATION Crate nothing", {"Object nothing Not Found"}, nullptr},
        {"SET CHARACTERTOOBJECT Nobody Nothing", {"Object Nobody Not Found"}, nullptr},
        {"SET CHARACTERTOOBJECT Hero Nothing", {"Object Nothing Not Found"}, nullptr},
        {"SET CHARACTERTOSCENE Hero Menu", {"Scene Is Not A Playable Scene"}, nullptr},
        {"SET CHARACTERTOSCENE Hero \"Empty Room\"", {"Scene Has No Objects"}, nullptr},
        {"SET CHARACTERTOSCENEOBJECT Hero \"Old Cellar\" Nothing", {"Object Nothing Not Found"},
         nullptr},
        {"SET CHARACTERTOSCENEOBJECT Hero \"Old Cellar\" Barrel", {"Character Set To Object"},
         [&] { return Named(eCharacters, "Hero").GetLink(CharacterScene).GetName() == "Old Cellar"; }},
        {"SET CHARACTERTOSCENE Sidekick Yard", {"Character Set To Object"},
         [&] { return Named(eCharacters, "Sidekick").GetLink(CharacterScene).GetName() == "Yard"; }},
        {"CHANGE SCENE Nowhere", {"Object Nowhere Not Found"}, nullptr},
        {"CHANGE SCENE \"Empty Room\"", {"The Scene Empty Room Has No Objects"}, nullptr},
        {"CHANGE SCENE Hall Nothing", {"Object Nothing Not Found"}, nullptr},
        {"CHANGE SCENE \"Old Cellar\" Barrel", {}, [&] { return CurrentScene() == "Old Cellar"; }},
        {"SHOW SCENE Gallery", {}, [&] { return CurrentScene() == "Gallery"; }},
        {"SHOW CHARACTER Sidekick", {}, [&] { return CurrentScene() == "Yard"; }},
        {"CHANGE CHARACTER Sidekick", {"Current Character Changed"},
         [&] { return m_game.Control().GetCurrentCharacter()->GetName() == "Sidekick"; }},
    };
    // The EXPECT checks let the loop go on after a failure, so one broken command can also fail
    // later lines that build on it; the first line reported is the one to look at.
    for (const TCase& c : cases) {
        EXPECT_EQ(RunLine(c.line), c.output) << c.line;
        // An empty std::function converts to false; calling it would throw.
        if (c.changed) {
            EXPECT_TRUE(c.changed()) << c.line;
        }
    }
}

// The listings keep their own lines; the animation listing ends with the memory total.
TEST_F(ConsoleCommandsTest, ListingsAndHelp) {
    // Without wrapping, each listing line stays one output line, which the comparisons by position
    // and by prefix below depend on.
    RunLine("SET CONSOLETEXTWRAP OFF");
    const TLines help = RunLine("HELP");
    // An ASSERT, as the lines below index into the list and would read past the end of a shorter
    // one.
    ASSERT_GE(help.size(), 3u);
    EXPECT_EQ(help[0], "ADD ITEM item");
    EXPECT_EQ(help[1], "");
    const TLines animations = RunLine("PRINT ANIMATIONS");
    ASSERT_FALSE(animations.empty());
    EXPECT_EQ(animations.front(), "Running Animations:");
    // Only the start is compared, because the total that follows depends on the animations loaded.
    EXPECT_TRUE(animations.back().starts_with(
        "Total size of all active animations in graphics memory: "));
    EXPECT_EQ(RunLine("PRINT ACTIONS"), TLines{"No actions running"});
}

// The log is cut through the logger's own stream: later lines start the file again, with no
// gap of NUL bytes where the old lines were.
TEST_F(ConsoleCommandsTest, ClearLogThenPrintLogShowsOnlyTheNewLines) {
    TLogCapture log(eLogInfo);
    // Enough text to make the old file clearly larger than one holding a single line, which the
    // size comparison below needs.
    for (int i = 0; i < 50; ++i) LogInfo("an old line that fills the log %d", i);
    const auto path = std::filesystem::path(TLog::GetFilePath());
    const auto before = std::filesystem::file_size(path);
    EXPECT_EQ(RunLine("CLEAR LOG"), TLines{"Log Cleared"});
    LogInfo("new");
    // Measured after a new line was written, not straight after the clearing: a stream still at
    // its old position would put "new" behind the former end, and the file would be larger than
    // before instead of smaller.
    const auto after = std::filesystem::file_size(path);
    EXPECT_LT(after, before);
    EXPECT_EQ(RunLine("PRINT LOG"), (TLines{"Log Output:", ": new", "End Of Log"}));
    // The capture has to agree with the console: none of the 50 old lines is left, only the one
    // logged after the clearing.
    EXPECT_EQ(log.Lines(), TLines{"new"});
}

TEST_F(ConsoleCommandsTest, WithoutALogFileTheLogCommandsFail) {
    // With the file closed, each command has to answer with its own failure message instead of
    // reporting success or an empty log.
    TLog::CloseFile();
    EXPECT_EQ(RunLine("CLEAR LOG"), TLines{"Failed To Clear Log"});
    EXPECT_EQ(RunLine("PRINT LOG"), TLines{"Failed To Open Log"});
}

// Tab opens nothing in a compiled game, and the key goes on to the game.
TEST(ConsoleGateTest, TabOpensNothingInACompiledGame) {
    TLoadedGame compiled;
    compiled.WriteProject("");
    // Written into the game's own directory, from which LoadAndInit then loads it by name and from
    // which the container also takes gfx/hall.png.
    WriteCompiledFixtureGame(compiled.Dir(), "compiled.qvg");
    ASSERT_TRUE(compiled.LoadAndInit("", "compiled.qvg"));
    TDebugConsole& console = compiled.Control().GetDebugConsole();
    // False means that the console did not take the key; the same call returns true in the font
    // test below, where the game is a plain project.
    EXPECT_FALSE(console.OnKey(9, 9, 0));
    EXPECT_FALSE(console.IsVisible());
    // A project file loaded later in this process must not count as compiled.
    TLogCapture quiet;
    Containers().InitMainContainer(compiled.Dir().File("game.xml"), kGameKeyString);
}

// A first font without letters measures lines 0 high: the game starts and the console opens
// and draws.
TEST(ConsoleGateTest, AFirstFontWithoutLettersStillOpensTheConsole) {
    TLoadedGame game;
    std::string xml = FixtureGame::Xml();
    // 13 is the length of "<FontLetters>", so the range starts behind the tag. Only the letters of
    // the first font go; its element stays, empty.
    const size_t from = xml.find("<FontLetters>") + 13;
    const size_t to = xml.find("</FontLetters>");
    // Checked before the erase, whose length would be meaningless if the closing tag were not
    // found.
    ASSERT_NE(to, std::string::npos);
    xml.erase(from, to - from);
    const size_t spacing = xml.find("VerticalLetterSpacing=\"3\"");
    ASSERT_NE(spacing, std::string::npos);
    // 25 is the length of the attribute text searched for, quotes included. The spacing goes to 0
    // along with the letters, so that neither is left to give a line any height.
    xml.replace(spacing, 25, "VerticalLetterSpacing=\"0\"");
    game.WriteProject(xml);
    ASSERT_TRUE(game.LoadAndInit());
    TDebugConsole& console = game.Control().GetDebugConsole();
    EXPECT_TRUE(console.OnKey(9, 9, 0));
    // Drops what loading and opening the console drew, so that the last check counts only the
    // calls made by Draw.
    game.Renderer().ClearCalls();
    console.Draw();
    EXPECT_TRUE(console.IsVisible());
    // That is 227 rows: the count has to stay finite and positive although a line measures 0,
    // which a plain division by the line height could not give.
    EXPECT_EQ(console.GetMaxRows(), 240 - 3 - 10);
    EXPECT_FALSE(game.Renderer().Calls().empty());
}

}  // namespace
