#include <signal.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>

#include "platform/quit_watchdog.h"
#include "support/fixture_game.h"
#include "support/player_process.h"
#include "support/stalled_player.h"
#include "support/temp_directory.h"
#include "support/top_level_window.h"

namespace {

using StalledPlayer::TStallAt;

constexpr int kStartTimeoutMs = kPlayerHangMs;
// Bounds only a hang: far past the grace of the quit and that of the shutdown.
constexpr int kEndTimeoutMs = 60000;
constexpr const char* kConfig = "data/Fixture Works/Game Control Fixture/config.ini";
constexpr const char* kOldConfig = "MusicVolume = 40\r\n";

// True while the process has a handler of its own for the signal.
bool Catches(int pid, int signal) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("SigCgt:", 0) != 0) continue;
        return (std::stoull(line.substr(7), nullptr, 16) >> (signal - 1)) & 1;
    }
    return false;
}

// The fixture game in home/game with a config.ini of its own, played by a player whose main
// thread stalls where the case says, and stops looking at the quit request there.
class StalledQuitTest : public testing::Test {
protected:
    StalledQuitTest() {
        m_home.Write("work/.keep", "");
        FixtureGame::CopyInto(m_home, "game");
    }

    // Each start finds the old config.ini and neither of the files the stall makes.
    std::unique_ptr<TPlayerProcess> Start(TStallAt at, int ms = -1) {
        m_home.Write(kConfig, kOldConfig);
        std::filesystem::remove(m_home.File("stalled"));
        std::filesystem::remove(m_home.File("ended"));
        const auto environment =
            StalledPlayer::Environment({at, ms, m_home.File("stalled"), m_home.File("ended")});
        return std::make_unique<TPlayerProcess>(TPlayerProcess::TOptions{
            m_home.Path(), m_home.File("work"), {"-w", m_home.File("game/game.xml")}, environment});
    }
    // Starts the player and waits until its first frame stalls.
    std::unique_ptr<TPlayerProcess> StartStalledAtTheFirstFrame(TStallAt at) {
        auto player = Start(at);
        const auto end =
            std::chrono::steady_clock::now() + std::chrono::milliseconds(kStartTimeoutMs);
        while (!m_home.Exists("stalled") && !player->HasExited() &&
               std::chrono::steady_clock::now() < end) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        EXPECT_TRUE(m_home.Exists("stalled")) << player->StandardError();
        return player;
    }
    // Ended with exit code 0 as a quit ends, with the orderly end or without it.
    void ExpectEndedAsAQuit(TPlayerProcess& player, bool inOrder) {
        ASSERT_TRUE(player.WaitForExit(kEndTimeoutMs)) << player.StandardError();
        EXPECT_EQ(player.ExitCode(), 0) << player.StandardError();
        EXPECT_EQ(m_home.Exists("ended"), inOrder);
    }

    TTempDirectory m_home;
};

}  // namespace

// A player that does not follow the first end signal (its main thread waits in a call that
// does not look at the request) is ended after the quit's grace, with exit code 0; the
// config.ini it never came to write stays as it was.
TEST_F(StalledQuitTest, AStalledPlayerIsEndedAfterTheGraceOfItsFirstEndSignal) {
    for (int signal : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(signal);
        auto player = StartStalledAtTheFirstFrame(TStallAt::eFirstFrame);
        player->Signal(signal);
        ExpectEndedAsAQuit(*player, false);
        EXPECT_EQ(m_home.Read(kConfig), kOldConfig);
    }
}

// The first end signal only raises the request; the second, of either kind, takes the
// signal's default action and ends the stalled player at once.
TEST_F(StalledQuitTest, ASecondEndSignalEndsAStalledPlayerAtOnce) {
    const struct {
        int first;
        int second;
    } cases[] = {{SIGTERM, SIGTERM}, {SIGINT, SIGINT}, {SIGINT, SIGTERM}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.first) + " then " + std::to_string(c.second));
        auto player = StartStalledAtTheFirstFrame(TStallAt::eFirstFrame);
        player->Signal(c.first);
        // The second signal must come after the first one's handler ran, and before the
        // watchdog ends the player with exit code 0.
        while (Catches(player->Pid(), c.second) && !player->HasExited()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        player->Signal(c.second);
        ASSERT_TRUE(player->WaitForExit(kEndTimeoutMs)) << player->StandardError();
        EXPECT_EQ(player->TermSignal(), c.second) << player->StandardError();
    }
}

// The window's close raises the request as the first end signal does: a stalled player that
// still reads the window system's events is ended after the grace.
TEST_F(StalledQuitTest, AStalledPlayerIsEndedAfterTheGraceOfAWindowClose) {
    auto player = StartStalledAtTheFirstFrame(TStallAt::eFirstFrameReadingEvents);
    ASSERT_TRUE(TopLevelWindow::AskToClose(player->WindowId()));
    ExpectEndedAsAQuit(*player, false);
}

// The shutdown has a grace of its own, far longer than the quit's: one that takes longer
// than the quit's grace ends in order and writes its config.ini; one that hangs in the write
// is ended, and the old config.ini stays whole.
TEST_F(StalledQuitTest, TheShutdownEndsInOrderUnlessItHangs) {
    const struct {
        const char* name;
        int stallMs;
        bool inOrder;
        const char* config;
    } cases[] = {
        {"slower than the quit's grace", QuitWatchdog::kQuitGraceMs + 2000, true,
         "MusicVolume = 40\r\nSoundVolume = 100\r\nSpeechVolume = 100\r\n"},
        {"hanging", -1, false, kOldConfig},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto player = Start(TStallAt::eConfigWrite, c.stallMs);
        ASSERT_TRUE(player->WaitForWindow(kStartTimeoutMs)) << player->StandardError();
        player->Signal(SIGTERM);
        ExpectEndedAsAQuit(*player, c.inOrder);
        EXPECT_EQ(m_home.Read(kConfig), c.config);
    }
}
