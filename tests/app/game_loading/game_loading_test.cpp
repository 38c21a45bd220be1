/*
 * Loads a small fixture game from disk and checks what comes out: the bar drawn while loading, the
 * state after initialisation, the loading music, error messages, the language and the savegame
 * directory. Most tests go through a loaded-game helper that first reads the game file and then
 * initialises the control, and they judge the result from recorded renderer, sound and log calls.
 * That helper installs its renderer and clock globally and changes the working directory, so where
 * two of them live at once the later one must go first. Tests that need another game rewrite the
 * project text before loading.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "app/cursor_control/cursor_control.h"
#include "app/compiled_fixture_game.h"
#include "app/loaded_game.h"
#include "app/savegames/savegame_directory.h"
#include "model/files/container_registry.h"
#include "model/files/virtual_path.h"
#include "model/schema/game_schema_names.h"
#include "model/table_classes/tt_text.h"
#include "platform/user_directories.h"
#include "support/database_text.h"
#include "support/recording_sound_interface.h"

namespace {

// The fixture game with its characters taken out (their outfits stay, owned by no one).
std::string WithoutCharacters(std::string xml) {
    // The cut runs from the Hero element up to the closing tag, which stays, so the list remains
    // well formed but empty. The links to ids 0 and 1 have to go as well, since they would point
    // at erased characters.
    size_t from = xml.find("<Character name=\"Hero\"");
    size_t to = xml.find("</Characters>");
    // Without this check a missing start marker would make erase throw, as npos lies past the end
    // of the text.
    if (from == std::string::npos || to == std::string::npos) return "(no characters)";
    xml.erase(from, to - from);
    return Replaced(xml,
                    "<GameCharacterLinks>\n\t\t\t<Link parentLink=\"T\" id=\"0\" tableId=\"0\"/>"
                    "\n\t\t\t<Link parentLink=\"T\" id=\"1\" tableId=\"0\"/>",
                    "<GameCharacterLinks>");
}

// The log capture is declared before the game, so it is already listening while the game is
// constructed and still is while the game is destroyed.
class GameLoadingTest : public ::testing::Test {
protected:
    // The loading frames as the renderer saw them, whole or within what changed: one line
    // per frame with the width of the status bar drawn (0 when it was not drawn).
    std::vector<int> LoadingBarWidths() { return LoadingBarWidths(m_game.Renderer().Calls()); }
    static std::vector<int> LoadingBarWidths(const std::vector<std::string>& calls) {
        std::vector<int> widths;
        // Matches a source rectangle that starts at 0,0 and is 8 high, and captures its width:
        // "DrawGraphics 1 tiles (0,0,25,8)->..." gives 25. The background is 100 high and does not
        // match.
        static const std::regex bar(R"(DrawGraphics \d+ tiles \(0,0,(\d+),8\))");
        bool inFrame = false;
        for (const std::string& call : calls) {
            // A prefix test, because a frame that redraws only a part is recorded as
            // "BeginFrameWithin" followed by its rectangle.
            if (call.rfind("BeginFrame", 0) == 0) {
                inFrame = true;
                widths.push_back(0);
            } else if (call == "EndFrame") {
                inFrame = false;
            } else if (std::smatch match; inFrame && std::regex_search(call, match, bar)) {
                // Overwrites the 0 pushed at the start of the frame; if a frame drew several bars,
                // the last would count.
                widths.back() = std::stoi(match[1]);
            }
        }
        return widths;
    }

    // The renderer's calls without its frames: which steps of the read get a frame depends
    // on how fast the frames are drawn.
    static std::vector<std::string> WithoutFrames(const std::vector<std::string>& calls) {
        std::vector<std::string> kept;
        bool inFrame = false;
        for (const std::string& call : calls) {
            if (call.rfind("BeginFrame", 0) == 0) inFrame = true;
            // Stands between the two flag changes so that the BeginFrame and EndFrame calls are
            // dropped along with what lies between them.
            if (!inFrame) kept.push_back(call);
            if (call == "EndFrame") inFrame = false;
        }
        return kept;
    }

    TLogCapture m_log{eLogWarning};
    TLoadedGame m_game;
};

// A frame for each table at most: steps the read passed while a frame was drawn get none.
TEST_F(GameLoadingTest, LoadingBarGrowsWithTheTablesAndEndsFull) {
    ASSERT_TRUE(m_game.LoadAndInit()) << ::testing::PrintToString(m_log.Lines());
    std::vector<int> widths = LoadingBarWidths();
    ASSERT_FALSE(widths.empty());
    EXPECT_LE(widths.size(), size_t(kTableCount));
    for (size_t i = 1; i < widths.size(); ++i) EXPECT_GE(widths[i], widths[i - 1]) << i;
    // The full bar is 100 wide and the first frame shows at least one step done. It may show more,
    // as steps can pass before a frame is drawn, so this is a lower bound in whole pixels.
    EXPECT_GE(widths.front(), 100 / kTableCount);
    EXPECT_EQ(widths.back(), 100);
    // Centred background (200 x 100 in 320 x 240), the bar at its place on it.
    EXPECT_NE(std::find(m_game.Renderer().Calls().begin(), m_game.Renderer().Calls().end(),
                        "DrawGraphics 1 tiles (0,0,200,100)->(60,70,200,100) 1 ffffffff"),
              m_game.Renderer().Calls().end());
    EXPECT_EQ(m_log.Lines(), std::vector<std::string>{});
}

TEST_F(GameLoadingTest, InitialisedGameHasItsSceneCharactersAndCursorsAndNoLoadingScreen) {
    ASSERT_TRUE(m_game.LoadAndInit());
    THGameControl& control = m_game.Control();
    EXPECT_EQ(control.GetMainControl(), &control.GetScene());
    EXPECT_EQ(control.GetScene().GetName(), "Hall");
    EXPECT_EQ(m_game.GameObject().GetLink(GameCurrentScene).GetName(), "Hall");
    ASSERT_EQ(control.GetCharacters().size(), 2u);
    ASSERT_NE(control.GetCurrentCharacter(), nullptr);
    EXPECT_EQ(control.GetCurrentCharacter()->GetName(), "Hero");
    EXPECT_EQ(m_game.GameObject().GetLink(GameCurrentCharacter).GetName(), "Hero");
    EXPECT_EQ(control.GetAllInterfaces().size(), 5u);
    EXPECT_EQ(control.GetLoadingControl(), nullptr);
    // A loading signal after the initialisation draws nothing.
    size_t calls = m_game.Renderer().Calls().size();
    TSignalMessage message, reply;
    message.type = eSignalLoadProgress;
    message.value1 = 1;
    message.value2 = 2;
    control.OnSignal(message, reply);
    EXPECT_EQ(m_game.Renderer().Calls().size(), calls);
    // Cursor animations play endlessly and carry their cursor's name.
    TQuorvellanObject arrow;
    ASSERT_TRUE(m_game.Game().GetObject({0, eCursors}, arrow, true));
    TQuorvellanObject arrowOn = arrow.GetLink(CursorActiveAnimation);
    EXPECT_EQ(arrowOn.GetInt(AnimationNumberOfLoops), 0);
    EXPECT_EQ(arrowOn.GetName(), "Arrow (active)");
}

TEST_F(GameLoadingTest, LoadingMusicPlaysAsMusicUntilTheGameIsInitialised) {
    auto recording = std::make_unique<TRecordingSoundInterface>();
    // The reference is taken before ownership moves to the control; it stays usable only while the
    // control keeps this interface.
    TRecordingSoundInterface& sound = *recording;
    // Must come before the load, because the music starts during it.
    m_game.Control().SetSoundInterface(std::move(recording));
    ASSERT_TRUE(m_game.LoadAndInit());
    EXPECT_EQ(sound.TakeCalls(),
              (std::vector<std::string>{
                  "Play sfx/loading.wav volume=100 pan=0 loop=1 keep=0 fadeIn=0 kind=0",
                  "Stop sfx/loading.wav"}));
    // The first scene has no music of its own: the music ends with the game's fade in.
    m_game.Control().StartGame();
    m_game.Control().Update();
    EXPECT_EQ(sound.TakeCalls(),
              (std::vector<std::string>{"ReleaseAll", "FinishFade", "FadeOut sfx/loading.wav",
                                        "StartFade 1 300 0", "FinishFade", "UpdateFade 0"}));
}

// The parameter is the file name under which the compiled game is loaded.
class CompiledGameTest : public GameLoadingTest,
                         public ::testing::WithParamInterface<std::string> {};

TEST_P(CompiledGameTest, GivesTheDatabaseAndTheFramesOfItsProjectFile) {
    ASSERT_TRUE(m_game.LoadAndInit());
    // The project's database text, calls and bar width are all taken before the second game is
    // built, since that one replaces the global renderer and clock.
    std::string projectDatabase = SaveText(m_game.Game());
    std::vector<std::string> projectCalls = WithoutFrames(m_game.Renderer().Calls());
    const int projectBar = LoadingBarWidths().back();

    TLoadedGame compiled;
    // Empties the project file, so the database compared below cannot have come from it.
    compiled.WriteProject("");
    // The writer gives the container its kind's extension; the game file may have another.
    WriteCompiledFixtureGame(compiled.Dir(), "compiled.qvg");
    std::filesystem::rename(compiled.Dir().File("compiled.qvg"), compiled.Dir().File(GetParam()));
    ASSERT_TRUE(compiled.LoadAndInit("", GetParam()));
    EXPECT_EQ(SaveText(compiled.Game()), projectDatabase);
    EXPECT_EQ(WithoutFrames(compiled.Renderer().Calls()), projectCalls);
    EXPECT_EQ(LoadingBarWidths(compiled.Renderer().Calls()).back(), projectBar);
}

// The second name has a different extension and is in capitals, so neither may matter to the load.
INSTANTIATE_TEST_SUITE_P(Extensions, CompiledGameTest,
                         ::testing::Values("compiled.qvg", "COMPILED.EXE"));

TEST_F(GameLoadingTest, FailuresEndTheLoadWithTheirMessages) {
    // "loads" is the expected result of reading the file. "lines" holds the beginnings of the
    // errors expected from the initialisation, which is reached only when the file loads.
    struct TCase {
        const char* name;
        std::string project;
        bool loads;
        std::vector<std::string> lines;
    };
    const std::string xml = FixtureGame::Xml();
    const std::vector<TCase> cases = {
        {"no game object",
         "<?xml version=\"1.0\"?>\n<QuorvellanAdventure version=\"145\">\n"
         "</QuorvellanAdventure>\n",
         false, {}},
        {"no character", WithoutCharacters(xml), true,
         {"Error: The game must have one character activated as first character in the game "
          "settings",
          "Error: Error loading game data from file '"}},
        {"first character unknown",
         Replaced(xml, "<GameFirstCharacter parentLink=\"F\" id=\"0\"",
                  "<GameFirstCharacter parentLink=\"F\" id=\"7\""),
         true,
         {"Error: The game must have one character activated as first character in the game "
          "settings",
          "Error: Error loading game data from file '"}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        TLogCapture log(eLogWarning);
        TLoadedGame game;
        game.WriteProject(c.project);
        ASSERT_EQ(game.Load(), c.loads) << ::testing::PrintToString(log.Lines());
        if (!c.loads) continue;
        // Drops what the load logged, so that the lines compared below come from InitGame alone.
        log.Clear();
        EXPECT_FALSE(game.Control().InitGame(game.Reader(), ""));
        std::vector<std::string> lines = log.Lines();
        // Warnings of the model about the broken links may come first.
        lines.erase(std::remove_if(lines.begin(), lines.end(),
                                   [](const std::string& l) { return l.rfind("Error: ", 0) != 0; }),
                    lines.end());
        // An assertion rather than an expectation, because the loop below indexes both lists with
        // the same i.
        ASSERT_EQ(lines.size(), c.lines.size()) << ::testing::PrintToString(lines);
        for (size_t i = 0; i < lines.size(); ++i) {
            // Only the beginning is compared: the file message goes on with a path in a temporary
            // directory.
            EXPECT_EQ(lines[i].rfind(c.lines[i], 0), 0u) << lines[i];
        }
    }
}

TEST_F(GameLoadingTest, UnreadableContainerIsNotLoaded) {
    m_game.WriteProject("");
    std::string garbage = "QVG3 but nothing after it";
    TTempDirectory dir;
    dir.Write("broken.qvg", garbage);
    // Calls the control directly, because the helper's Load looks for files in the game's own
    // directory and this one lies in another.
    EXPECT_FALSE(m_game.Control().LoadGameFile(dir.File("broken.qvg"), m_game.Reader(), true));
    EXPECT_NE(m_log.Lines(), std::vector<std::string>{});
}

TEST_F(GameLoadingTest, LanguageIsTheSettingOrTheStandardLanguageElseTheFirst) {
    struct TCase {
        std::string setting;
        const char* standard;
        int32_t expected;
    };
    // An empty setting takes the standard language. "Deutsch" wins over standard 0 and gives 1.
    // "deutsch" differs in case and matches nothing, so the result is the first language, 0, and
    // not the standard 1; "Klingon" ends the same way.
    const std::vector<TCase> cases = {
        {"", "0", 0}, {"", "1", 1}, {"Deutsch", "0", 1}, {"deutsch", "1", 0}, {"Klingon", "1", 0},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.setting + "/" + c.standard);
        TLoadedGame game;
        game.WriteProject(Replaced(FixtureGame::Xml(),
                                   "<GameStandardLanguage parentLink=\"F\" id=\"0\"",
                                   std::string("<GameStandardLanguage parentLink=\"F\" id=\"") +
                                       c.standard + "\""));
        ASSERT_TRUE(game.LoadAndInit(c.setting));
        EXPECT_EQ(GetCurrentLanguageId(), c.expected);
    }
}

TEST_F(GameLoadingTest, SavegamesGoBelowTheGamesNamesEachOneSafeComponent) {
    // Both names contain slashes, and the company name also climbs upwards; used as they are, they
    // would add levels or leave the base directory.
    m_game.WriteProject(Replaced(Replaced(FixtureGame::Xml(), "GameCompanyName=\"Fixture Works\"",
                                          "GameCompanyName=\"../../etc\""),
                                 "GameGameName=\"Game Control Fixture\"",
                                 "GameGameName=\"a/b\""));
    ASSERT_TRUE(m_game.Load());
    // The trailing slash makes the prefix test end at a whole component and lets the rest begin
    // directly with the company's part.
    std::string base = Paths::WithTrailingSlash(UserDirectories::LocalDataDirectory());
    std::string directory = SavegameDirectory::GetSavegameDir();
    ASSERT_EQ(directory.rfind(base, 0), 0u) << directory;
    std::string below = directory.substr(base.size());
    // Two slashes mean three components: company, game and "Savegames". A slash kept from either
    // name would raise the count.
    EXPECT_EQ(std::count(below.begin(), below.end(), '/'), 2) << below;
    // Visits the components that end in a slash, here the company and the game; the last one has
    // none after it and is checked below.
    for (size_t from = 0, to; (to = below.find('/', from)) != std::string::npos; from = to + 1) {
        std::string component = below.substr(from, to - from);
        EXPECT_TRUE(component != "." && component != ".." && !component.empty()) << below;
    }
    // "/Savegames" is 10 characters long, slash included.
    EXPECT_EQ(below.substr(below.size() - 10), "/Savegames");
}

}  // namespace
