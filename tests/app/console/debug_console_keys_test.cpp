#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/console/console_fixture.h"
#include "support/log_capture.h"

namespace {

using namespace ConsoleKeys;
using TNames = std::vector<std::string>;

const TNames kVerbs = {"ADD", "CHANGE", "CLEAR", "EXEC", "HELP", "PRINT", "REMOVE", "SET", "SHOW"};

class DebugConsoleKeysTest : public TConsoleFixture, public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(StartConsole()); }
};

// Each sequence starts with a console that never opened; it leaves the line, the cursor (in
// characters), the completion list and whether the console is open.
TEST_F(DebugConsoleKeysTest, KeySequencesEditCompleteAndClose) {
    struct TCase {
        const char* what;
        std::vector<TKey> keys;
        std::string line;
        int cursor;
        TNames shown;
        bool visible = true;
    };
    std::vector<std::string> history;
    const std::vector<TCase> cases = {
        {"Tab opens with the verbs", Sequence({{kTab}}), "", 0, kVerbs},
        {"typing filters without case", Sequence({{kTab}, "s"}), "s", 1, {"SET", "SHOW"}},
        {"PR leaves PRINT", Sequence({{kTab}, "PR"}), "PR", 2, {"PRINT"}},
        {"Tab puts the candidate in", Sequence({{kTab}, "PR", {kTab}}), "PRINT", 5, {}},
        {"a blank offers the next word", Sequence({{kTab}, "clear "}), "clear ", 6,
         {"LOG", "TRACE"}},
        {"the whole word offers nothing", Sequence({{kTab}, "PRINT"}), "PRINT", 5, {}},
        {"names sort without case", Sequence({{kTab}, "ADD ITEM a"}), "ADD ITEM a", 10,
         {"Anchor", "apple"}},
        {"a name with a blank goes in quotes", Sequence({{kTab}, "ADD ITEM ol", {kTab}}),
         "ADD ITEM \"Old Chest\"", 20, {}},
        {"a quoted prefix", Sequence({{kTab}, "ADD ITEM \"Old C", {kTab}}),
         "ADD ITEM \"Old Chest\"", 20, {}},
        {"a quoted scene names the objects", Sequence({{kTab}, "CHANGE SCENE \"Old Cellar\" "}),
         "CHANGE SCENE \"Old Cellar\" ", 26, {"Barrel", "Old Chest spot"}},
        {"Down selects the next row", Sequence({{kTab}, "S", {kDown, kDown, kReturn}}), "SHOW",
         4, {}},
        {"Escape hides the list", Sequence({{kTab}, "S", {kEscape}}), "S", 1, {}},
        {"a second Escape empties the line", Sequence({{kTab}, "S", {kEscape, kEscape}}), "", 0,
         {}},
        {"Backspace to an empty line offers the verbs again",
         Sequence({{kTab}, "SE", {kBackspace, kBackspace}}), "", 0, kVerbs},
        {"releases type nothing", Sequence({{kTab, kEscape, kKeypadPlusUp}}), "", 0, {}},
        {"Alt+Up without history", Sequence({{kTab}, "a", {kAltUp}}), "a", 1, {"ADD"}},
        {"Tab without a list closes", Sequence({{kTab, kEscape, kTab}}), "", 0, {}, false},
    };
    for (const TCase& c : cases) {
        TDebugConsole console(m_game.Control());
        console.SetMarginsForScreen(320, 240);
        for (const TKey& key : c.keys) console.OnKey(key.character, key.symbol, key.modifiers);
        EXPECT_EQ(console.GetInputLine(), c.line) << c.what;
        EXPECT_EQ(console.GetCursor(), c.cursor) << c.what;
        EXPECT_EQ(console.GetShownCandidates(), c.shown) << c.what;
        EXPECT_EQ(console.IsVisible(), c.visible) << c.what;
    }
}

// A viewer on leaves the verbs only SHOW, and SHOW only the words that change the viewers;
// another verb typed in full keeps all of its words.
TEST_F(DebugConsoleKeysTest, AViewerCutsOnlyTheWordsOfShow) {
    struct TCase {
        const char* typed;
        TNames shown;
    };
    const std::vector<TCase> cases = {
        {"S", {"SHOW"}},
        {"SHOW ", {"ANIMATIONDETAILS", "TEXTURES"}},
        {"PRINT C", {"CACHE", "CHARACTERS", "CONDITIONS"}},
        {"CHANGE ", {"CHARACTER", "SCENE"}},
    };
    for (const TCase& c : cases) {
        TDebugConsole console(m_game.Control());
        console.SetMarginsForScreen(320, 240);
        for (const TKey& key : Sequence({{kTab}, "SHOW TEXTURES ON", {kReturn}, c.typed})) {
            console.OnKey(key.character, key.symbol, key.modifiers);
        }
        ASSERT_EQ(console.GetSettings().viewerMode, eViewerTextures);
        EXPECT_EQ(console.GetShownCandidates(), c.shown) << c.typed;
    }
}

// While closed, only the Tab that opens it is the console's; open, it takes every key.
TEST_F(DebugConsoleKeysTest, KeysAreTakenOnlyWhileOpen) {
    EXPECT_FALSE(m_console.OnKey('a', 'a', 0));
    EXPECT_FALSE(m_console.OnKey(kKeypadPlusUp.character, kKeypadPlusUp.symbol, 0));
    EXPECT_TRUE(m_console.OnKey(9, 9, 0));
    EXPECT_TRUE(m_console.OnKey('a', 'a', 0));
    EXPECT_TRUE(m_console.OnKey(kKeypadPlusUp.character, kKeypadPlusUp.symbol, 0));
    EXPECT_EQ(m_console.GetInputLine(), "a");
}

// 25 lines are kept: after 26 the oldest kept is the second; both ends wrap.
TEST_F(DebugConsoleKeysTest, HistoryKeepsTwentyFiveLinesAndWraps) {
    for (int i = 1; i <= 26; ++i) RunLine("x" + std::to_string(i));
    auto upTimes = [&](int count) {
        for (int i = 0; i < count; ++i) Press({kAltUp});
        return m_console.GetInputLine();
    };
    EXPECT_EQ(upTimes(1), "x26");
    EXPECT_EQ(upTimes(24), "x2");
    EXPECT_EQ(upTimes(1), "x26");
    Press({kAltDown});
    EXPECT_EQ(m_console.GetInputLine(), "x2");
    EXPECT_EQ(m_console.GetCursor(), 2);
}

// Seven lines at three a page: Ctrl+End shows the third page, which holds one line.
TEST_F(DebugConsoleKeysTest, PagesAreClampedToTheOutput) {
    // The fixture font's lines are 11 pixels: (60 - 11 - 10) / 11 = 3 lines a page.
    m_console.SetMarginsForScreen(320, 60);
    TLogCapture log(eLogInfo);
    for (int i = 0; i < 5; ++i) LogInfo("line %d", i);
    ASSERT_EQ(RunLine("PRINT LOG").size(), 7u);
    struct TCase {
        std::vector<TKey> keys;
        int page;
    };
    const std::vector<TCase> cases = {
        {{kCtrlEnd}, 2}, {{kPageDown}, 2}, {{kPageUp}, 1}, {{kCtrlHome}, 0}, {{kPageUp}, 0},
        {{kPageDown, kPageDown, kPageDown}, 2}};
    for (const TCase& c : cases) {
        Press(c.keys);
        EXPECT_EQ(m_console.GetOutputPage(), c.page);
    }
    m_game.Renderer().ClearCalls();
    m_console.Draw();
    const std::vector<std::string>& calls = m_game.Renderer().Calls();
    EXPECT_NE(std::find(calls.begin(), calls.end(), "FillRect (0,21,320,11) ff0000 0.6"),
              calls.end());
}

}  // namespace

namespace {

using namespace ConsoleKeys;

class DebugConsoleDrawingTest : public TConsoleFixture, public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(StartConsole()); }

    std::vector<std::string> Fills() {
        m_game.Renderer().ClearCalls();
        m_console.Draw();
        std::vector<std::string> fills;
        for (const std::string& call : m_game.Renderer().Calls()) {
            if (call.starts_with("FillRect")) fills.push_back(call);
        }
        return fills;
    }
};

TEST_F(DebugConsoleDrawingTest, MarginsFollowTheScreenWidth) {
    for (auto [width, margin] : {std::pair{799, 10}, {800, 20}, {1023, 20}, {1024, 30}}) {
        m_console.SetMarginsForScreen(width, 600);
        EXPECT_EQ(m_console.GetMarginX(), margin) << width;
        EXPECT_EQ(m_console.GetMarginY(), margin) << width;
    }
}

// The command row, then the completion list under the cursor: one row per candidate, the
// selected one blue; closed, nothing is drawn.
TEST_F(DebugConsoleDrawingTest, TheCommandRowAndTheList) {
    EXPECT_TRUE(Fills().empty());
    Press(Sequence({{kTab}, "S"}));
    // The fixture font draws every letter 8 pixels wide and a blank 4: the list starts where
    // the cursor stood at the first frame, behind "> S" (10 + 20), one line below the margin;
    // it is as wide as SHOW and 2 more.
    const std::vector<std::string> fills = Fills();
    ASSERT_EQ(fills.size(), 3u);
    EXPECT_EQ(fills[0], "FillRect (0,10,320,11) a00000 0.7");
    EXPECT_EQ(fills[1], "FillRect (30,23,34,11) d0 0.9");
    EXPECT_EQ(fills[2], "FillRect (30,34,34,11) 0 0.7");
}

// With room for one row, a last row "..." says that more candidates match.
TEST_F(DebugConsoleDrawingTest, MoreMatchesThanRowsEndWithAnOverflowRow) {
    m_console.SetMarginsForScreen(320, 60);
    ASSERT_EQ(m_console.GetMaxRows(), 1);
    Press(Sequence({{kTab}, "S", {kDown}}));
    EXPECT_EQ(m_console.GetSelectedRow(), 0);
    const std::vector<std::string> fills = Fills();
    ASSERT_EQ(fills.size(), 3u);
    EXPECT_TRUE(fills[1].ends_with("d0 0.9")) << fills[1];
    EXPECT_TRUE(fills[2].ends_with("a0a0a0 1")) << fills[2];
}

}  // namespace
