#include <signal.h>

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "support/database_text.h"
#include "support/fixture_game.h"
#include "support/player_process.h"
#include "support/temp_directory.h"
#include "support/top_level_window.h"

namespace {

constexpr int kStartTimeoutMs = 30000;
// Past the script budget of five seconds: a player that waited for it would still end.
constexpr int kExitTimeoutMs = 15000;
constexpr auto kQuitWithin = std::chrono::seconds(2);
constexpr const char* kLog = "data/Fixture Works/Game Control Fixture/messages.log";
constexpr const char* kHangBegins = "print('hang begins') ";

// Where the hanging script runs in the fixture game.
enum class TPlace { eDefinitionScript, eStartActionScript, eActionLoopingEveryFrame };

struct THangCase {
    const char* name;
    TPlace place;
    const char* script;
};

std::string Part(int id, int command, int value, int altValue, const std::string& script) {
    const std::string number = std::to_string(id);
    return "\t\t<ActionPart name=\"\" id=\"" + number + "\" order=\"" + number +
           "\" ActionPartCommand=\"" + std::to_string(command) + "\" ActionPartInt=\"" +
           std::to_string(value) + "\" ActionPartAltInt=\"" + std::to_string(altValue) +
           "\" ActionPartAltInt2=\"0\" ActionPartPath=\"\" ActionPartString=\"" + script +
           "\">\n\t\t\t<ActionPartLink parentLink=\"F\" id=\"-1\" tableId=\"-1\"/>\n"
           "\t\t\t<ActionPartAltLink parentLink=\"F\" id=\"-1\" tableId=\"-1\"/>\n"
           "\t\t</ActionPart>\n";
}

// The fixture game whose start action holds the parts (script parts, jumps).
std::string WithStartActionParts(const std::string& parts, int count) {
    std::string links;
    for (int i = 0; i < count; ++i) {
        links += "\t\t\t\t<Link parentLink=\"T\" id=\"" + std::to_string(9000 + i) +
                 "\" tableId=\"8\"/>\n";
    }
    std::string game = Replaced(FixtureGame::Xml(), "<ActionActionParts>\n\t\t\t</ActionActionParts>",
                                "<ActionActionParts>\n" + links + "\t\t\t</ActionActionParts>");
    // The parts go last: a table's ids ascend.
    return Replaced(game, "\t</ActionParts>", parts + "\t</ActionParts>");
}

std::string HangingGame(const THangCase& hang) {
    const std::string script = kHangBegins + std::string(hang.script);
    switch (hang.place) {
        case TPlace::eDefinitionScript:
            return Replaced(FixtureGame::Xml(), "ScriptScript=\"function twice",
                            "ScriptScript=\"" + script + "&lt;br/&gt;function twice");
        case TPlace::eStartActionScript:
            return WithStartActionParts(Part(9000, 138, 0, 0, script), 1);
        case TPlace::eActionLoopingEveryFrame:
            // The jump goes back to the first part in the next frame.
            return WithStartActionParts(Part(9000, 138, 0, 0, script) + Part(9001, 78, 1, 1, ""),
                                        2);
    }
    return {};
}

const THangCase kHangs[] = {
    {"DefinitionScript", TPlace::eDefinitionScript, "while true do end"},
    {"ScriptPart", TPlace::eStartActionScript, "while true do end"},
    {"ActionLoopingEveryFrame", TPlace::eActionLoopingEveryFrame, "while true do end"},
    {"LoopOfCommands", TPlace::eStartActionScript,
     "while true do getObject('Scenes[Nowhere]') end"},
    {"EmptyRepeats", TPlace::eStartActionScript, "while true do string.rep('', 2^31 - 1) end"},
    {"ExponentialPattern", TPlace::eStartActionScript,
     "while true do pcall(string.find, ('a'):rep(40), ('a*'):rep(40) .. 'b') end"},
};

enum class TQuit { eSigterm, eCloseButton };

using THangTestParameter = std::tuple<THangCase, TQuit>;

// The real player on a game whose script never ends: asked to quit while the script runs, it
// ends within two seconds, with the script stopped and logged.
class ScriptHangTest : public testing::TestWithParam<THangTestParameter> {
protected:
    ScriptHangTest() {
        m_home.Write("work/.keep", "");
        FixtureGame::CopyInto(m_home, "game");
    }

    bool LogHas(const std::string& text) const {
        return m_home.Exists(kLog) && m_home.Read(kLog).find(text) != std::string::npos;
    }
    bool WaitForLog(const std::string& text, int timeoutMs) const {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        while (std::chrono::steady_clock::now() < end) {
            if (LogHas(text)) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return false;
    }

    TTempDirectory m_home;
};

TEST_P(ScriptHangTest, AQuitDuringTheHangEndsThePlayerWithinTwoSeconds) {
    const auto& [hang, quit] = GetParam();
    m_home.Write("game/game.xml", HangingGame(hang));
    // The sanitizer's leak check at the end is no part of the player's: it takes a good part
    // of the two seconds on a busy machine.
    TPlayerProcess player({m_home.Path(), m_home.File("work"),
                           {"-w", "-ll", "info", m_home.File("game/game.xml")},
                           {"ASAN_OPTIONS=detect_leaks=0"}});
    ASSERT_TRUE(player.WaitForWindow(kStartTimeoutMs)) << player.StandardError();
    ASSERT_TRUE(WaitForLog("hang begins", kStartTimeoutMs)) << player.StandardError();
    // Well inside the loop, and before the budget could end it.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    const auto asked = std::chrono::steady_clock::now();
    if (quit == TQuit::eSigterm) {
        player.Signal(SIGTERM);
    } else {
        ASSERT_TRUE(TopLevelWindow::AskToClose(player.WindowId()));
    }
    ASSERT_TRUE(player.WaitForExit(kExitTimeoutMs)) << player.StandardError();
    EXPECT_LT(std::chrono::steady_clock::now() - asked, kQuitWithin);
    EXPECT_EQ(player.ExitCode(), 0) << player.StandardError();
    EXPECT_TRUE(LogHas("was stopped because the player is quitting")) << m_home.Read(kLog);
    EXPECT_FALSE(LogHas("ran for more than")) << m_home.Read(kLog);
}

std::string CaseName(const testing::TestParamInfo<THangTestParameter>& info) {
    const auto& [hang, quit] = info.param;
    return std::string(hang.name) + (quit == TQuit::eSigterm ? "Sigterm" : "CloseButton");
}

INSTANTIATE_TEST_SUITE_P(Hangs, ScriptHangTest,
                         testing::Combine(testing::ValuesIn(kHangs),
                                          testing::Values(TQuit::eSigterm, TQuit::eCloseButton)),
                         CaseName);

}  // namespace
