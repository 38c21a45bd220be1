/*
 * Checks reading config.ini into TStartupSettings and writing the three volumes back, against real
 * files in a temporary directory. Reading tests mostly go through ReadWith, which starts from
 * defaults or from settings marked as given; a given setting wins over the file. Writing touches
 * only the volume lines and needs a file that already exists.
 */
#include "app/shell/config_file.h"

#include <gtest/gtest.h>

#include "support/temp_directory.h"

namespace {

// The targets point into the local copy of settings, so what the file changes is seen in the
// returned value and the caller's object stays as it was.
TStartupSettings ReadWith(const std::string& content, TStartupSettings settings = {}) {
    TTempDirectory dir;
    dir.Write("config.ini", content);
    ReadConfigFile(dir.Slashed(), TConfigTargets::For(settings));
    return settings;
}

}  // namespace

TEST(ConfigFileTest, KeysAndValues) {
    TStartupSettings s = ReadWith(
        "# comment\n' other comment\n\nlanguage = Deutsch\nFile = game.qvg extra\n"
        "MusicVolume=80\nSoundVolume = 101\nSpeechVolume = -5\nFullscreen = no\nIntro = NO\n"
        "UseTextureForWidescreen = maybe\nResolution = 1024x768\nLogLevel = info\n");
    EXPECT_EQ(s.language, "Deutsch");
    // Without quotes a file name ends at the first blank, so " extra" is dropped.
    EXPECT_EQ(s.gameFile, "game.qvg");
    EXPECT_EQ(s.musicVolume, 80);
    EXPECT_EQ(s.soundVolume, 100);
    // A volume outside 0 to 100 becomes 100 on either side: -5 is not raised to 0.
    EXPECT_EQ(s.speechVolume, 100);
    EXPECT_FALSE(s.fullScreen);
    EXPECT_FALSE(s.intro);
    // "maybe" is neither yes nor no, so the default stays.
    EXPECT_TRUE(s.useTextureForWidescreen);
    EXPECT_EQ(s.resolutionMode, eResolutionSize);
    EXPECT_EQ(s.windowSize, (TSize{1024, 768}));
    EXPECT_EQ(s.logLevel, 5);
}

// Within quotes the name runs to the closing quote and the rest is dropped; with no closing quote
// it runs to the end of the line.
TEST(ConfigFileTest, QuotedFileNameKeepsBlanks) {
    EXPECT_EQ(ReadWith("File = \"My Games/the game.qvg\" trailing\n").gameFile,
              "My Games/the game.qvg");
    EXPECT_EQ(ReadWith("File = \"unterminated name\n").gameFile, "unterminated name");
}

TEST(ConfigFileTest, WindowsLineEndsReadLikeUnixOnes) {
    // The file starts with a UTF-8 byte order mark, which must not become part of the first key.
    // The literal is split because the F of Fullscreen is a hex digit and would be read as part of
    // the \xBF escape.
    TStartupSettings s = ReadWith("\xEF\xBB\xBF" "Fullscreen = No\r\nMusicVolume = 7\r\n");
    EXPECT_FALSE(s.fullScreen);
    EXPECT_EQ(s.musicVolume, 7);
}

// Leading blanks and a missing '=' each make a line void. Both such lines try to switch full
// screen off, so one that was obeyed would show.
TEST(ConfigFileTest, IgnoredLines) {
    TStartupSettings s = ReadWith("  Fullscreen = No\nFullscreen No\nUnknown = 3\n");
    EXPECT_TRUE(s.fullScreen);
}

TEST(ConfigFileTest, CommandLineSettingsWin) {
    TStartupSettings given;
    given.fullScreen = false;
    // The flag, not the value, shields a setting, so each value here is set together with its
    // flag.
    given.given.fullScreen = true;
    given.gameFile = "cmd.qvg";
    given.given.gameFile = true;
    given.logLevel = 1;
    given.given.logLevel = true;
    TStartupSettings s = ReadWith("Fullscreen = Yes\nFile = other.qvg\nLogLevel = Info\n", given);
    EXPECT_FALSE(s.fullScreen);
    EXPECT_EQ(s.gameFile, "cmd.qvg");
    EXPECT_EQ(s.logLevel, 1);
}

TEST(ConfigFileTest, InvalidResolutionAndLogLevelWarn) {
    testing::internal::CaptureStderr();
    TStartupSettings s = ReadWith("Resolution = huge\nLogLevel = loud\n");
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(s.resolutionMode, eResolutionAuto);
    EXPECT_NE(err.find("Invalid value for parameter Resolution in config file."), std::string::npos);
    EXPECT_NE(err.find("Invalid value for parameter LogLevel in config file."), std::string::npos);
}

TEST(ConfigFileTest, WriteVolumesReplacesOldLinesAndKeepsTheRest) {
    TTempDirectory dir;
    dir.Write("config.ini",
              "# my settings\nMUSICVOLUME = 1\nLanguage = English\nsoundVolume=2\n"
              "SpeechVolume = 3\nFullscreen = No\n");
    ASSERT_TRUE(WriteConfigVolumes(dir.Slashed(), 80, 60, 100));
    // Old volume lines go whatever their case, the others keep their order, and the new ones come
    // last. Each line is written with a Windows line end, though the input had none.
    EXPECT_EQ(dir.Read("config.ini"),
              "# my settings\r\nLanguage = English\r\nFullscreen = No\r\n"
              "MusicVolume = 80\r\nSoundVolume = 60\r\nSpeechVolume = 100\r\n");
    TStartupSettings s;
    ReadConfigFile(dir.Slashed(), TConfigTargets::For(s));
    EXPECT_EQ(s.musicVolume, 80);
    EXPECT_EQ(s.soundVolume, 60);
}

TEST(ConfigFileTest, WriteVolumesLeavesNoTemporaryFiles) {
    TTempDirectory dir;
    dir.Write("config.ini", "Intro = No\n");
    // A file left behind by an earlier interrupted exit does not stop the write.
    dir.Write("config.tmp", "stale");
    ASSERT_TRUE(WriteConfigVolumes(dir.Slashed(), 1, 2, 3));
    int entries = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path())) {
        (void)entry;
        ++entries;
    }
    // Two is what the test itself put there; a third entry would be a leftover of the write.
    EXPECT_EQ(entries, 2);
    EXPECT_NE(dir.Read("config.ini").find("SpeechVolume = 3"), std::string::npos);
}

// A missing config.ini is reported as a failure and not created.
TEST(ConfigFileTest, WriteVolumesNeedsAnExistingFile) {
    TTempDirectory dir;
    EXPECT_FALSE(WriteConfigVolumes(dir.Slashed(), 1, 2, 3));
    EXPECT_FALSE(dir.Exists("config.ini"));
}
