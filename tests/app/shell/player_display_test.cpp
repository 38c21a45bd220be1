#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "platform/memory_status.h"
#include "support/database_text.h"
#include "support/fixture_game.h"
#include "support/fixture_game_parts.h"
#include "support/own_x_server.h"
#include "support/player_process.h"
#include "support/player_window.h"
#include "support/temp_directory.h"
#include "support/top_level_window.h"
#include "support/xdotool.h"

namespace {

constexpr int kStartTimeoutMs = kPlayerHangMs;
constexpr int kExitTimeoutMs = kPlayerHangMs;
// The title of the message box a failed start-up shows.
constexpr const char* kBoxTitle = "qvplayer";

// So many that the sanitizer build reads the game's tables for many seconds: a quit ends
// the read well before its end, which the log shows. How quickly the release build ends is
// measured by the shell's quit benchmark.
constexpr int kFillerValueCount = 50000;

// The fixture game in home/game, the player started in home/work. The game's per-user base
// directory lies below XDG_DATA_HOME, which the player process puts at home/data.
class PlayerTest : public ::testing::Test {
protected:
    PlayerTest() {
        m_home.Write("work/.keep", "");
        FixtureGame::CopyInto(m_home, "game");
    }

    std::unique_ptr<TPlayerProcess> Start(std::vector<std::string> args,
                                          std::vector<std::string> environment = {}) {
        return std::make_unique<TPlayerProcess>(TPlayerProcess::TOptions{
            m_home.Path(), m_home.File("work"), std::move(args), std::move(environment)});
    }
    std::string GamePath() const { return m_home.File("game/game.xml"); }
    static std::string Work(const std::string& name) { return "work/" + name; }
    static std::string Base(const std::string& name) {
        return "data/Fixture Works/Game Control Fixture/" + name;
    }

    // Runs the player on the game until its window shows, then closes it.
    void PlayAndClose(std::vector<std::string> args) {
        auto player = Start(std::move(args));
        ASSERT_TRUE(player->WaitForWindow(kStartTimeoutMs)) << player->StandardError();
        // SIGTERM ends the loop, as the window's close request does.
        player->Signal(SIGTERM);
        ASSERT_TRUE(player->WaitForExit(kExitTimeoutMs));
        EXPECT_EQ(player->ExitCode(), 0) << player->StandardError();
    }

    // A start-up that fails on a missing game file, with the message box a desktop user gets.
    std::unique_ptr<TPlayerProcess> StartWithAFailingStartUp() {
        return Start({"-w", "/nonexistent/game.qvg"}, {"QVPLAYER_NO_DIALOGS="});
    }
    // The player's message box once it shows; 0 when the player ended without one (standard
    // error then says why).
    static unsigned long WaitForTheBox(TPlayerProcess& player) {
        const auto end =
            std::chrono::steady_clock::now() + std::chrono::milliseconds(kStartTimeoutMs);
        while (std::chrono::steady_clock::now() < end && !player.HasExited()) {
            if (const unsigned long box = TopLevelWindow::Find(kBoxTitle)) return box;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return 0;
    }

    TTempDirectory m_home;
};

}  // namespace

TEST_F(PlayerTest, MissingGameFileEndsTheStartWithoutTouchingConfig) {
    const std::string config = "MusicVolume = 40\r\nIntro = No\r\n";
    m_home.Write(Work("config.ini"), config);
    auto player = Start({"-w", "/nonexistent/game.qvg"});
    ASSERT_TRUE(player->WaitForExit(kExitTimeoutMs));
    EXPECT_EQ(player->ExitCode(), 1) << player->StandardError();
    std::string err = player->StandardError();
    EXPECT_NE(err.find("Error: Error loading game from file '/nonexistent/game.qvg'!"),
              std::string::npos)
        << err;
    EXPECT_NE(err.find("Error: Could not open '/nonexistent/game.qvg': No such file or directory"),
              std::string::npos)
        << err;
    EXPECT_NE(err.find("Error: Init failed, could not load game"), std::string::npos);
    EXPECT_FALSE(m_home.Exists(Work("messages.log")));
    EXPECT_EQ(m_home.Read(Work("config.ini")), config);
}

// Started from a desktop, a start-up that fails says why in a message box, whose OK ends the
// player. The game window has gone by then; the box's text is the log's last error and the
// failure, and standard error does not repeat it.
TEST_F(PlayerTest, AStartUpThatFailsShowsItsErrorInAMessageBox) {
    auto player = StartWithAFailingStartUp();
    const unsigned long box = WaitForTheBox(*player);
    ASSERT_NE(box, 0u) << player->StandardError();
    EXPECT_EQ(player->WindowId(), 0u);
    const std::string err = player->StandardError();
    EXPECT_NE(
        err.find("Error: Could not open '/nonexistent/game.qvg': No such file or directory\n"),
        std::string::npos)
        << err;
    EXPECT_NE(err.find("Error: Init failed, could not load game\n"), std::string::npos) << err;
    EXPECT_FALSE(player->HasExited());
    ASSERT_TRUE(RunXdotool({"mousemove", "--window", std::to_string(box), "5", "5", "key",
                            "--delay", "50", "Return"}));
    ASSERT_TRUE(player->WaitForExit(kExitTimeoutMs));
    EXPECT_EQ(player->ExitCode(), 1);
    EXPECT_TRUE(TopLevelWindow::WaitUntilGone(kBoxTitle, kExitTimeoutMs));
    EXPECT_EQ(player->StandardError().find(std::string(kBoxTitle) + ": "), std::string::npos)
        << player->StandardError();
}

// Closing the box's window ends the player as its OK does, and so does being asked to end
// while the box waits for its OK; the box goes with the player.
TEST_F(PlayerTest, TheStartUpErrorBoxEndsWithItsWindowAndWhenThePlayerIsAskedToEnd) {
    const struct {
        const char* name;
        std::function<bool(TPlayerProcess&, unsigned long)> end;
    } cases[] = {
        {"its window closed", [](TPlayerProcess&, unsigned long box) {
             return TopLevelWindow::AskToClose(box);
         }},
        {"SIGTERM", [](TPlayerProcess& player, unsigned long) {
             player.Signal(SIGTERM);
             return true;
         }},
        {"SIGINT", [](TPlayerProcess& player, unsigned long) {
             player.Signal(SIGINT);
             return true;
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto player = StartWithAFailingStartUp();
        const unsigned long box = WaitForTheBox(*player);
        ASSERT_NE(box, 0u) << player->StandardError();
        ASSERT_TRUE(c.end(*player, box));
        ASSERT_TRUE(player->WaitForExit(kExitTimeoutMs));
        EXPECT_EQ(player->ExitCode(), 1) << player->StandardError();
        EXPECT_TRUE(TopLevelWindow::WaitUntilGone(kBoxTitle, kExitTimeoutMs));
    }
}

// The box's process holds nothing of the player's and ends with it, however the player
// ends: killed while its box is up, it leaves neither the box nor anything holding the
// single-instance lock, and the next start plays.
TEST_F(PlayerTest, APlayerKilledWhileItsBoxIsUpLeavesNothingThatStopsTheNextStart) {
    auto failing = StartWithAFailingStartUp();
    ASSERT_NE(WaitForTheBox(*failing), 0u) << failing->StandardError();
    failing->Signal(SIGKILL);
    ASSERT_TRUE(failing->WaitForExit(kExitTimeoutMs));
    EXPECT_TRUE(TopLevelWindow::WaitUntilGone(kBoxTitle, kExitTimeoutMs));
    PlayAndClose({"-w", GamePath()});
}

// A relative name is looked up beside the program, which the second line says.
TEST_F(PlayerTest, AGameFileThatCannotBeOpenedNamesThePathTried) {
    const std::string player = TPlayerProcess::PlayerPath();
    const std::string programDirectory = player.substr(0, player.rfind('/'));
    auto started = Start({"-w", "missing.qvg"});
    ASSERT_TRUE(started->WaitForExit(kExitTimeoutMs));
    EXPECT_EQ(started->ExitCode(), 1) << started->StandardError();
    EXPECT_NE(started->StandardError().find("Error: Could not open '" + programDirectory +
                                            "/missing.qvg': No such file or directory"),
              std::string::npos)
        << started->StandardError();
}

// A game file that is no readable regular file ends the start at once, with what it is, and
// never opens it to find out: a FIFO would wait for a writer, a device would be read for
// ever, and a file larger than the memory left would fail its allocation on the loading
// thread. Named on the command line, or by config.ini's File key.
TEST_F(PlayerTest, AGameFileThatIsNoReadableFileEndsTheStartWithItsReason) {
    ASSERT_EQ(mkfifo(m_home.File("game/fifo.xml").c_str(), 0600), 0);
    std::filesystem::create_directory(m_home.File("game/folder.qvg"));
    std::filesystem::create_symlink("loop.xml", m_home.File("game/loop.xml"));
    // Sparse: twice the memory there is, and at least 64 GiB, take no room on the disk.
    const uint64_t huge = std::max<uint64_t>(64ull << 30, 2 * MemoryStatus::AvailableBytes());
    m_home.Write("game/huge.xml", "");
    ASSERT_EQ(truncate(m_home.File("game/huge.xml").c_str(), off_t(huge)), 0);
    m_home.Write("game/locked.xml", FixtureGame::Xml());
    chmod(m_home.File("game/locked.xml").c_str(), 0);
    struct TCase {
        std::string path;
        std::string reason;
        bool fromConfig = false;
    };
    const auto refused = [&](const std::string& name, const std::string& reason) {
        return "Error: Could not open '" + m_home.File("game/" + name) + "': " + reason;
    };
    std::vector<TCase> cases = {
        {m_home.File("game/fifo.xml"), refused("fifo.xml", "it is a FIFO, not a regular file")},
        {m_home.File("game/fifo.xml"), refused("fifo.xml", "it is a FIFO, not a regular file"),
         true},
        {m_home.File("game/folder.qvg"), refused("folder.qvg", "it is a directory")},
        {"/dev/zero", "Error: Could not open '/dev/zero': it is a character device, not a "
                      "regular file"},
        {"/dev/urandom", "Error: Could not open '/dev/urandom': it is a character device, not "
                         "a regular file"},
        {m_home.File("game/loop.xml"),
         refused("loop.xml", "Too many levels of symbolic links")},
        {m_home.File("game/huge.xml"),
         "Error: " + m_home.File("game/huge.xml") + " holds " + std::to_string(huge) +
             " bytes, more than the "},
    };
    // The superuser reads every file whatever its mode.
    if (geteuid() != 0) {
        cases.push_back({m_home.File("game/locked.xml"), refused("locked.xml", "Permission denied")});
    }
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.path + (c.fromConfig ? " from config.ini" : ""));
        std::filesystem::remove(m_home.File(Work("config.ini")));
        if (c.fromConfig) m_home.Write(Work("config.ini"), "File = " + c.path + "\r\n");
        auto player = c.fromConfig ? Start({}) : Start({"-w", c.path});
        ASSERT_TRUE(player->WaitForExit(kExitTimeoutMs)) << player->StandardError();
        EXPECT_EQ(player->TermSignal(), 0) << player->StandardError();
        EXPECT_EQ(player->ExitCode(), 1) << player->StandardError();
        const std::string err = player->StandardError();
        EXPECT_NE(err.find(c.reason), std::string::npos) << err;
        EXPECT_NE(err.find("Error: Init failed, could not load game"), std::string::npos) << err;
    }
}

// A quit asked for while the loading bar shows stops the read of the game's tables between
// two objects, and the player ends at once, as after a quit in the game: the window's close
// button, SIGTERM and SIGINT. The game holds so many objects that its read would take far
// longer than the end may; the log says where it stopped.
TEST_F(PlayerTest, AQuitDuringALongTableReadEndsThePlayerAtOnce) {
    m_home.Write("game/long.xml", FixtureGame::WithFillerValues(FixtureGame::Xml(), kFillerValueCount));
    const struct {
        const char* name;
        std::function<bool(TPlayerProcess&)> quit;
    } cases[] = {
        {"the window closed",
         [](TPlayerProcess& player) { return TopLevelWindow::AskToClose(player.WindowId()); }},
        {"SIGTERM", [](TPlayerProcess& player) { player.Signal(SIGTERM); return true; }},
        {"SIGINT", [](TPlayerProcess& player) { player.Signal(SIGINT); return true; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto player = Start({"-w", "-ll=info", m_home.File("game/long.xml")});
        ASSERT_TRUE(player->WaitForWindow(kStartTimeoutMs)) << player->StandardError();
        ASSERT_TRUE(c.quit(*player));
        ASSERT_TRUE(player->WaitForExit(kExitTimeoutMs));
        EXPECT_EQ(player->ExitCode(), 0) << player->StandardError();
        const std::string log = m_home.Read(Base("messages.log"));
        // In the table of the filler values, or in one before it when the quit came early.
        const size_t stopped = log.find(": The read of long.xml stopped in the table ");
        EXPECT_NE(stopped, std::string::npos) << log;
        EXPECT_NE(log.find(": the player was asked to end\n", stopped), std::string::npos)
            << log;
        EXPECT_EQ(log.find("Error: "), std::string::npos) << log;
    }
}

// Options without a game file still read the working directory's config.ini; only its File
// key is not used, so the load fails for the empty name.
TEST_F(PlayerTest, OptionsWithoutAGameFileReadConfigButNotItsFile) {
    m_home.Write(Work("config.ini"), "File = " + GamePath() + "\r\nResolution = bogus\r\n");
    auto player = Start({"-w"});
    ASSERT_TRUE(player->WaitForExit(kExitTimeoutMs));
    EXPECT_EQ(player->ExitCode(), 1) << player->StandardError();
    std::string err = player->StandardError();
    EXPECT_NE(err.find("Warning: Invalid value for parameter Resolution in config file."),
              std::string::npos)
        << err;
    EXPECT_NE(err.find("Error: Error loading game from file ''!"), std::string::npos) << err;
    EXPECT_NE(err.find("Error: Could not open the game file: no file name was given"),
              std::string::npos)
        << err;
}

TEST_F(PlayerTest, ALogFileThatCannotBeOpenedGivesWayToMessagesLog) {
    auto player = Start({"-lf", m_home.File("missing/early.log"), "-w", GamePath()});
    ASSERT_TRUE(player->WaitForWindow(kStartTimeoutMs)) << player->StandardError();
    player->Signal(SIGTERM);
    ASSERT_TRUE(player->WaitForExit(kExitTimeoutMs));
    EXPECT_EQ(player->ExitCode(), 0) << player->StandardError();
    EXPECT_NE(player->StandardError().find("Error: Could not open log file '" +
                                           m_home.File("missing/early.log") + "'"),
              std::string::npos)
        << player->StandardError();
    EXPECT_TRUE(m_home.Exists(Base("messages.log")));
}

// Without a display, as over a plain SSH session with no runtime directory either, the
// player's own message is the one line it prints: no library complains first.
TEST_F(PlayerTest, WithoutADisplayThePlayerSaysSo) {
    auto player =
        Start({"-w", GamePath()}, {"DISPLAY=", "WAYLAND_DISPLAY=", "XDG_RUNTIME_DIR="});
    ASSERT_TRUE(player->WaitForExit(kExitTimeoutMs));
    EXPECT_EQ(player->ExitCode(), 1) << player->StandardError();
    const std::string err = player->StandardError();
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_NE(err.find("Error: Unable to open SDL: No display could be opened (DISPLAY is not "
                       "set; SDL fell back to its 'offscreen' video driver)\n"),
              std::string::npos)
        << err;
}

TEST_F(PlayerTest, LogFileOptionReceivesTheLoadErrors) {
    auto player = Start({"-lf", "early.log", "-w", "/nonexistent/game.qvg"});
    ASSERT_TRUE(player->WaitForExit(kExitTimeoutMs));
    EXPECT_EQ(player->ExitCode(), 1) << player->StandardError();
    std::string log = m_home.Read(Work("early.log"));
    EXPECT_NE(log.find("Error: Error loading game from file '/nonexistent/game.qvg'!"),
              std::string::npos)
        << log;
    EXPECT_NE(log.find("Error: Init failed, could not load game"), std::string::npos);
    EXPECT_FALSE(m_home.Exists(Work("messages.log")));
}

// The player cannot go on without its display: when the X server goes while the game plays,
// the player says so and ends with exit code 1, neither crashing nor hanging in the middle of
// its threads.
TEST_F(PlayerTest, ALostDisplayEndsThePlayerWithExitCodeOne) {
    TOwnXServer server;
    ASSERT_FALSE(server.Name().empty());
    auto player = Start({"-w", GamePath()}, {"DISPLAY=" + server.Name(), "XAUTHORITY="});
    ASSERT_TRUE(server.WaitForWindowOf(player->Pid(), kStartTimeoutMs)) << player->StandardError();
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    server.End();
    ASSERT_TRUE(player->WaitForExit(kExitTimeoutMs)) << player->StandardError();
    EXPECT_EQ(player->TermSignal(), 0) << player->StandardError();
    EXPECT_EQ(player->ExitCode(), 1) << player->StandardError();
    const std::string log = m_home.Read(Base("messages.log"));
    EXPECT_NE(log.find("Error: The connection to the X display was lost; the player ends"),
              std::string::npos)
        << log;
}

TEST_F(PlayerTest, NoVideoSystemEndsWithExitCodeOne) {
    auto player = Start({"-w", GamePath()}, {"SDL_VIDEODRIVER=no-such-driver"});
    ASSERT_TRUE(player->WaitForExit(kExitTimeoutMs));
    EXPECT_EQ(player->ExitCode(), 1) << player->StandardError();
    EXPECT_NE(player->StandardError().find("Error: Unable to open SDL: "), std::string::npos)
        << player->StandardError();
}

// An unknown option: the usage on standard error, and the box (as a desktop user sees it)
// and the log say where it went.
TEST_F(PlayerTest, BadCommandLineShowsTheUsage) {
    auto player = Start({"-q"}, {"QVPLAYER_NO_DIALOGS="});
    const unsigned long box = WaitForTheBox(*player);
    ASSERT_NE(box, 0u) << player->StandardError();
    EXPECT_TRUE(TopLevelWindow::AskToClose(box));
    ASSERT_TRUE(player->WaitForExit(kExitTimeoutMs));
    EXPECT_EQ(player->ExitCode(), 1) << player->StandardError();
    const std::string err = player->StandardError();
    EXPECT_NE(err.find("Usage: qvplayer"), std::string::npos) << err;
    EXPECT_NE(err.find("Invalid command line parameters. The usage went to standard error; "
                       "'qvplayer --help' prints it in a terminal."),
              std::string::npos)
        << err;
    EXPECT_EQ(err.find("stderr.txt"), std::string::npos) << err;
    EXPECT_EQ(player->StandardOutput(), "");
}

// Help, as command-line programs give it: the usage on standard output, exit code 0, no box,
// and nothing else started (no log, no game).
TEST_F(PlayerTest, HelpPrintsTheUsageAndEnds) {
    for (const char* help : {"-h", "--help"}) {
        SCOPED_TRACE(help);
        auto player = Start({"-w", help, GamePath()}, {"QVPLAYER_NO_DIALOGS="});
        ASSERT_TRUE(player->WaitForExit(kExitTimeoutMs));
        EXPECT_EQ(player->ExitCode(), 0) << player->StandardError();
        EXPECT_EQ(player->StandardOutput().rfind("Usage: qvplayer [-w]", 0), 0u)
            << player->StandardOutput();
        EXPECT_NE(player->StandardOutput().find("  -h, --help"), std::string::npos);
        EXPECT_EQ(player->StandardError(), "");
        EXPECT_EQ(TopLevelWindow::Find(kBoxTitle), 0u);
        EXPECT_FALSE(m_home.Exists(Base("messages.log")));
    }
}

TEST_F(PlayerTest, GameOpensInItsOwnBaseDirectoryAndWritesItsVolumesThereAtTheEnd) {
    m_home.Write(Base("config.ini"), "MusicVolume = 40\r\n");
    PlayAndClose({"-w", GamePath()});
    ASSERT_TRUE(m_home.Exists(Base("messages.log")));
    std::string log = m_home.Read(Base("messages.log"));
    EXPECT_EQ(log.find("Error: "), std::string::npos) << log;
    EXPECT_FALSE(m_home.Exists(Work("messages.log")));
    EXPECT_EQ(m_home.Read(Base("config.ini")),
              "MusicVolume = 40\r\nSoundVolume = 100\r\nSpeechVolume = 100\r\n");
}

TEST_F(PlayerTest, GameFromConfigOfTheWorkingDirectoryPlays) {
    const std::string config = "File = \"" + GamePath() + "\"\r\nFullscreen = No\r\n";
    m_home.Write(Work("config.ini"), config);
    PlayAndClose({});
    EXPECT_TRUE(m_home.Exists(Base("messages.log")));
    // The volumes belong to the game's own config.ini; the one that named the game stays.
    EXPECT_EQ(m_home.Read(Work("config.ini")), config);
}

// Started from the working directory's config.ini, the player reads the game's own
// config.ini only for a game that names its company and itself; the volumes written there at
// the end show what was read.
TEST_F(PlayerTest, TheGamesOwnConfigIsReadAfterTheFirstOnlyWithCompanyAndName) {
    const struct {
        const char* company;
        std::string base;
        const char* volumesWritten;
    } cases[] = {
        {"Fixture Works", Base("config.ini"), "MusicVolume = 40"},
        {"", "data/Game Control Fixture/config.ini", "MusicVolume = 100"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.company);
        m_home.Write("game/named.xml", Replaced(FixtureGame::Xml(),
                                                "GameCompanyName=\"Fixture Works\"",
                                                std::string("GameCompanyName=\"") + c.company + "\""));
        m_home.Write(Work("config.ini"),
                     "File = \"" + m_home.File("game/named.xml") + "\"\r\nFullscreen = No\r\n");
        m_home.Write(c.base, "MusicVolume = 40\r\n");
        PlayAndClose({});
        EXPECT_NE(m_home.Read(c.base).find(c.volumesWritten), std::string::npos)
            << m_home.Read(c.base);
    }
}

TEST_F(PlayerTest, BrokenGamesEndTheStartWithTheirMessagesAndWriteNothing) {
    struct TCase {
        const char* name;
        std::string file;
        std::string content;
        std::string message;
    };
    const std::string xml = FixtureGame::Xml();
    const std::vector<TCase> cases = {
        {"no game object", "empty.xml",
         "<?xml version=\"1.0\"?>\n<QuorvellanAdventure version=\"145\">\n"
         "</QuorvellanAdventure>\n",
         "Error: Error loading game from file '"},
        {"unreadable container", "broken.qvg", "QVG3 and nothing that follows",
         "Error: Error loading game from file '"},
        {"no window size", "sizeless.xml",
         Replaced(xml, "<GameWindowResolution x=\"320\" y=\"240\"/>",
                  "<GameWindowResolution x=\"320\" y=\"0\"/>"),
         "Error: The game's window resolution (GameWindowResolution) is 320 x 0"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        m_home.Write("game/" + c.file, c.content);
        auto player = Start({"-w", m_home.File("game/" + c.file)});
        ASSERT_TRUE(player->WaitForExit(kExitTimeoutMs));
        EXPECT_EQ(player->ExitCode(), 1) << player->StandardError();
        std::string output = player->StandardError() + m_home.Read(Base("messages.log"));
        EXPECT_NE(output.find(c.message), std::string::npos) << output;
        EXPECT_NE(output.find("Error: Init failed, could not load game"), std::string::npos);
        EXPECT_FALSE(m_home.Exists(Work("config.ini")));
        EXPECT_FALSE(m_home.Exists(Base("config.ini")));
    }
}

TEST_F(PlayerTest, MissingLoadingPictureIsLoggedAndTheGamePlays) {
    std::filesystem::remove(m_home.File("game/gfx/loading.png"));
    PlayAndClose({"-w", GamePath()});
    std::string log = m_home.Read(Base("messages.log"));
    EXPECT_NE(log.find("loading.png"), std::string::npos) << log;
}

TEST_F(PlayerTest, SecondInstanceEndsSilently) {
    auto first = Start({"-w", GamePath()});
    ASSERT_TRUE(first->WaitForWindow(kStartTimeoutMs)) << first->StandardError();
    auto second = Start({"-w", GamePath()});
    ASSERT_TRUE(second->WaitForExit(kExitTimeoutMs));
    EXPECT_EQ(second->ExitCode(), 255) << second->StandardError();
    EXPECT_EQ(second->StandardError(), "");
    first->Signal(SIGTERM);
    ASSERT_TRUE(first->WaitForExit(kExitTimeoutMs));
    EXPECT_EQ(first->ExitCode(), 0) << first->StandardError();
}

TEST_F(PlayerTest, CrashLeavesADumpInTheBaseDirectory) {
    auto player = Start({"-w", GamePath()});
    ASSERT_TRUE(player->WaitForWindow(kStartTimeoutMs)) << player->StandardError();
    player->Signal(SIGSEGV);
    ASSERT_TRUE(player->WaitForExit(kExitTimeoutMs));
    EXPECT_EQ(player->TermSignal(), SIGSEGV) << player->StandardError();
    ASSERT_TRUE(m_home.Exists(Base("qvplayer.dmp")));
    EXPECT_EQ(m_home.Read(Base("qvplayer.dmp")).rfind("Crash report of qvplayer", 0), 0u);
    std::string log = m_home.Read(Base("messages.log"));
    std::string saved = "Error: Abnormal program termination. Saved dump file to '" +
                        m_home.File(Base("qvplayer.dmp")) + "'\n";
    EXPECT_NE(log.find(saved), std::string::npos) << log;
    EXPECT_NE(log.find("Error: Executable: Quorvellan "), std::string::npos);
}
