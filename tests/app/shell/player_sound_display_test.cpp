#include <signal.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "support/database_text.h"
#include "support/fixture_game.h"
#include "support/player_process.h"
#include "support/temp_directory.h"
#include "support/wave_file.h"

namespace {

constexpr int kTimeoutMs = kPlayerHangMs;
// Long enough for the first scene's music to have played for a while.
constexpr int kPlayMs = 1500;

// The player's sound goes through the sound library's wave writer into home/out.wav; the
// fixture game's first scene gets the gallery's music.
class PlayerSoundTest : public ::testing::Test {
protected:
    PlayerSoundTest() {
        m_home.Write("work/.keep", "");
        FixtureGame::CopyInto(m_home, "game");
        m_home.Write("game/music.xml",
                     Replaced(FixtureGame::Xml(),
                              "<Scene name=\"Hall\" id=\"0\" order=\"0\" SceneBackgroundMusic=\"\"",
                              "<Scene name=\"Hall\" id=\"0\" order=\"0\" "
                              "SceneBackgroundMusic=\"sfx/gallery.wav\""));
    }

    // Plays the game for a while and ends it normally.
    std::unique_ptr<TPlayerProcess> Play(std::vector<std::string> args, const std::string& conf,
                                         std::vector<std::string> environment = {}) {
        m_home.Write("alsoft.conf", conf);
        args.push_back(m_home.File("game/music.xml"));
        environment.push_back("ALSOFT_CONF=" + m_home.File("alsoft.conf"));
        environment.push_back("ALSOFT_DRIVERS=wave");
        auto player = std::make_unique<TPlayerProcess>(TPlayerProcess::TOptions{
            m_home.Path(), m_home.File("work"), std::move(args), std::move(environment)});
        EXPECT_TRUE(player->WaitForWindow(kTimeoutMs)) << player->StandardError();
        std::this_thread::sleep_for(std::chrono::milliseconds(kPlayMs));
        player->Signal(SIGTERM);
        EXPECT_TRUE(player->WaitForExit(kTimeoutMs));
        EXPECT_EQ(player->ExitCode(), 0) << player->StandardError();
        return player;
    }
    std::string WaveConf() const {
        return "[general]\nfrequency = 44100\nchannels = stereo\nsample-type = int16\n"
               "[wave]\nfile = " +
               m_home.File("out.wav") + "\n";
    }
    static std::string Base(const std::string& name) {
        return "data/Fixture Works/Game Control Fixture/" + name;
    }

    TTempDirectory m_home;
};

}  // namespace

// The volumes of config.ini reach the sound system, and the switch silences it; the device
// plays in every case, so silence is the player's doing.
TEST_F(PlayerSoundTest, TheFirstScenesMusicIsHeardUnlessSilencedByVolumeOrSwitch) {
    struct TCase {
        const char* what;
        std::vector<std::string> args;
        std::string config;
        bool heard;
        std::string configAfter;
    };
    const TCase cases[] = {
        {"default volumes",
         {"-w"},
         "",
         true,
         "MusicVolume = 100\r\nSoundVolume = 100\r\nSpeechVolume = 100\r\n"},
        {"music volume 0",
         {"-w"},
         "MusicVolume = 0\r\n",
         false,
         "MusicVolume = 0\r\nSoundVolume = 100\r\nSpeechVolume = 100\r\n"},
        {"sounds off",
         {"-w", "-ns"},
         "MusicVolume = 70\r\n",
         false,
         "MusicVolume = 70\r\nSoundVolume = 100\r\nSpeechVolume = 100\r\n"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.what);
        m_home.Write(Base("config.ini"), c.config);
        std::filesystem::remove(m_home.File("out.wav"));
        auto player = Play(c.args, WaveConf());
        const std::vector<int16_t> samples = WaveFile::Samples(m_home.Read("out.wav"));
        // The device ran the whole time: at least a second of stereo frames.
        EXPECT_GT(samples.size(), size_t(44100 * 2)) << player->StandardError();
        if (c.heard) {
            EXPECT_GT(WaveFile::Peak(samples), 4000);
        } else {
            // The library dithers its mix: silence is a sample or two off zero.
            EXPECT_LT(WaveFile::Peak(samples), 64);
        }
        EXPECT_EQ(m_home.Read(Base("config.ini")), c.configAfter);
        const std::string log = m_home.Read(Base("messages.log"));
        EXPECT_EQ(log.find("Error: "), std::string::npos) << log;
    }
}

// The wave writer without a file is a device that cannot open; SDL's own audio, which has
// no driver either, adds no message of its own.
TEST_F(PlayerSoundTest, WithoutASoundDeviceTheGamePlaysSilentlyAfterOneMessage) {
    m_home.Write(Base("config.ini"), "SoundVolume = 30\r\n");
    auto player = Play({"-w"}, "[general]\n", {"SDL_AUDIODRIVER=none-such"});
    // The device opens once the log file is open, while the window is shown.
    const std::string output = player->StandardError() + m_home.Read(Base("messages.log"));
    const std::string message = "Error: Unable to open Sound Device!";
    const size_t first = output.find(message);
    ASSERT_NE(first, std::string::npos) << output;
    EXPECT_EQ(output.find(message, first + 1), std::string::npos) << output;
    EXPECT_EQ(output.find("audio device"), std::string::npos) << output;
    EXPECT_EQ(m_home.Read(Base("config.ini")),
              "MusicVolume = 100\r\nSoundVolume = 30\r\nSpeechVolume = 100\r\n");
}
