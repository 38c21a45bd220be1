#include <signal.h>

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "support/database_text.h"
#include "support/fixture_game.h"
#include "support/fixture_game_parts.h"
#include "support/player_process.h"
#include "support/temp_directory.h"
#include "support/top_level_window.h"

namespace {

constexpr int kStartTimeoutMs = kPlayerHangMs;
// Past the script budget of five seconds: a player that waited for it would still end, and
// its log would say the budget stopped the script. How quickly the release build ends is
// measured by the shell's quit benchmark.
constexpr int kExitTimeoutMs = kPlayerHangMs;
constexpr const char* kLog = "data/Fixture Works/Game Control Fixture/messages.log";
constexpr const char* kHangBegins = "print('hang begins') ";

// Where the hanging script runs in the fixture game.
enum class TPlace { eDefinitionScript, eStartActionScript, eActionLoopingEveryFrame };

struct THangCase {
    const char* name;
    TPlace place;
    const char* script;
};

std::string HangingGame(const THangCase& hang) {
    const std::string script = kHangBegins + std::string(hang.script);
    switch (hang.place) {
        case TPlace::eDefinitionScript:
            return Replaced(FixtureGame::Xml(), "ScriptScript=\"function twice",
                            "ScriptScript=\"" + script + "&lt;br/&gt;function twice");
        case TPlace::eStartActionScript:
            return FixtureGame::WithStartScript(FixtureGame::Xml(), script);
        case TPlace::eActionLoopingEveryFrame:
            return FixtureGame::WithStartScript(FixtureGame::Xml(), script, true);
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
// stops the script on the quit, not at the end of the script's budget, and ends.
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

TEST_P(ScriptHangTest, AQuitDuringTheHangStopsTheScriptAndEndsThePlayer) {
    const auto& [hang, quit] = GetParam();
    m_home.Write("game/game.xml", HangingGame(hang));
    TPlayerProcess player({m_home.Path(), m_home.File("work"),
                           {"-w", "-ll", "info", m_home.File("game/game.xml")}});
    ASSERT_TRUE(player.WaitForWindow(kStartTimeoutMs)) << player.StandardError();
    ASSERT_TRUE(WaitForLog("hang begins", kStartTimeoutMs)) << player.StandardError();
    // Well inside the loop, and before the budget could end it.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    if (quit == TQuit::eSigterm) {
        player.Signal(SIGTERM);
    } else {
        ASSERT_TRUE(TopLevelWindow::AskToClose(player.WindowId()));
    }
    ASSERT_TRUE(player.WaitForExit(kExitTimeoutMs)) << player.StandardError();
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
