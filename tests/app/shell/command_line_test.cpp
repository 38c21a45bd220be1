/*
 * Checks how command line words become a TStartupSettings, its flags of what was given, and an
 * error text. Most tests go through Parse, which starts from default settings, so a field that no
 * argument touched shows its default. Two outcomes are kept apart: a malformed command line fails
 * and returns the usage, while an unusable resolution, log level or true/false value only warns
 * and leaves the setting as it was. ParseSizeText and AsksForHelp are also called directly.
 */
#include "app/shell/command_line.h"

#include <gtest/gtest.h>

#include "base/log.h"

namespace {

struct TParse {
    bool ok;
    TStartupSettings settings;
    std::string errors;
};

// Takes the arguments by value because it puts the program name in front; the tests list only what
// a user would type after it.
TParse Parse(std::vector<std::string> args) {
    args.insert(args.begin(), "qvplayer");
    TParse result;
    result.ok = ParseCommandLine(args, result.settings, result.errors);
    return result;
}

}  // namespace

// A value may follow its option after '=' or ':', directly, or as the next argument. The words are
// matched in any case. Rows that end with 640x480 show the default window size left alone.
TEST(CommandLineTest, ResolutionValueForms) {
    struct Case {
        std::vector<std::string> args;
        int mode;
        TSize size;
    } cases[] = {
        {{"-r=800x600"}, eResolutionSize, {800, 600}},
        {{"-r:800x600"}, eResolutionSize, {800, 600}},
        {{"-r800x600"}, eResolutionSize, {800, 600}},
        {{"-r", "800x600"}, eResolutionSize, {800, 600}},
        {{"--resolution=800x600"}, eResolutionSize, {800, 600}},
        {{"--resolution=GAME"}, eResolutionGame, {640, 480}},
        {{"-r", "Desktop"}, eResolutionDesktop, {640, 480}},
        {{"-r", "auto"}, eResolutionAuto, {640, 480}},
        // A capital X is not a size: warned about, the mode stays, yet it counts as given.
        {{"-r", "800X600"}, eResolutionAuto, {640, 480}},
        {{"-r", "800x"}, eResolutionAuto, {640, 480}},
    };
    for (const Case& c : cases) {
        TParse parsed = Parse(c.args);
        ASSERT_TRUE(parsed.ok) << c.args[0];
        EXPECT_EQ(parsed.settings.resolutionMode, c.mode) << c.args.back();
        EXPECT_EQ(parsed.settings.windowSize, c.size) << c.args.back();
        EXPECT_TRUE(parsed.settings.given.resolution);
    }
}

TEST(CommandLineTest, SizesAreDigitsALowercaseXAndDigits) {
    struct Case {
        const char* text;
        bool ok;
        TSize size;
    } cases[] = {
        {"800x600", true, {800, 600}},  {"0x0", true, {0, 0}},
        {"1024x768", true, {1024, 768}}, {"800X600", false, {1, 2}},
        {"800 x 600", false, {1, 2}},    {"800x", false, {1, 2}},
        {"x600", false, {1, 2}},         {"800x600p", false, {1, 2}},
        {"", false, {1, 2}},             {"8x6x4", false, {1, 2}},
        {"-800x600", false, {1, 2}},
    };
    for (const Case& c : cases) {
        // No accepted row yields 1x2, so a refused text that had already stored its first number,
        // such as "800x600p", would show up here.
        TSize size{1, 2};
        EXPECT_EQ(ParseSizeText(c.text, size), c.ok) << c.text;
        EXPECT_EQ(size, c.size) << c.text;  // untouched when refused
    }
}

TEST(CommandLineTest, SwitchesAndOptionsSetTheirSettings) {
    // The word after -g must be consumed as its value. Otherwise "anything" would be the game file
    // and the path at the end a second one, which makes parsing fail.
    TParse parsed = Parse({"-w", "--nosounds", "-nv", "-ll", "INFO", "-s", "3", "-l", "Deutsch",
                           "-uld", "false", "-utw=False", "-g", "anything", "/games/my game.qvg"});
    ASSERT_TRUE(parsed.ok) << parsed.errors;
    const TStartupSettings& s = parsed.settings;
    EXPECT_FALSE(s.fullScreen);
    EXPECT_TRUE(s.soundsOff);
    EXPECT_TRUE(s.videosOff);
    EXPECT_EQ(s.logLevel, eLogInfo);
    EXPECT_EQ(s.savegameSlot, 3);
    EXPECT_EQ(s.language, "Deutsch");
    EXPECT_FALSE(s.useLocalDirectory);
    EXPECT_FALSE(s.useTextureForWidescreen);
    EXPECT_EQ(s.gameFile, "/games/my game.qvg");
    EXPECT_TRUE(s.given.fullScreen && s.given.logLevel && s.given.savegameSlot &&
                s.given.language && s.given.gameFile && s.given.useTextureForWidescreen);
}

// The flag is set even though no game was named and gameFile stays empty. Since a given flag beats
// the config file, a File line there has no effect after a parsed command line.
TEST(CommandLineTest, AnyParsedCommandLineMarksTheGameFileGiven) {
    TParse parsed = Parse({"-w"});
    ASSERT_TRUE(parsed.ok);
    EXPECT_TRUE(parsed.settings.given.gameFile);
    EXPECT_EQ(parsed.settings.gameFile, "");
}

// "-lf/dev/null" could also be read as -l with the value "f/dev/null"; the empty language proves
// that -lf was tried first.
TEST(CommandLineTest, ShortNamesTakeTheLongestMatch) {
    TParse logFile = Parse({"-lf/dev/null"});
    ASSERT_TRUE(logFile.ok);
    EXPECT_EQ(logFile.settings.logFile, "/dev/null");
    EXPECT_EQ(logFile.settings.language, "");
    // An open log file would outlive this parse, so it is closed before anything else logs.
    TLog::CloseFile();

    TParse plain = Parse({"-lEnglish"});
    ASSERT_TRUE(plain.ok);
    EXPECT_EQ(plain.settings.language, "English");
}

// The leading dash must not turn "-1" into an option of its own when -s still waits for its value.
TEST(CommandLineTest, NegativeSavegameAsNextArgument) {
    TParse parsed = Parse({"-s", "-1"});
    ASSERT_TRUE(parsed.ok);
    EXPECT_EQ(parsed.settings.savegameSlot, -1);
    EXPECT_EQ(Parse({"-s=-1"}).settings.savegameSlot, -1);
}

// Both ends of the int range are still accepted; the next value below the lower end is among the
// failures further down.
TEST(CommandLineTest, SavegameSlotsReachTheLargestInt) {
    EXPECT_EQ(Parse({"-s", "2147483647"}).settings.savegameSlot, 2147483647);
    EXPECT_EQ(Parse({"-s=-2147483648"}).settings.savegameSlot, -2147483648);
}

TEST(CommandLineTest, ParseErrorsCarryTheUsage) {
    // In 32 bits 4294967299 would become slot 3, and -2147483649 would become 2147483647. The
    // other rows fail for an unknown option, a slot that is no number, a missing value, a second
    // game file, or a value given to a plain switch.
    std::vector<std::vector<std::string>> failures = {
        {"-q"}, {"--unknown"}, {"-s", "x"}, {"-s"}, {"a.qvg", "b.qvg"}, {"-w=1"}, {"--resolution"},
        // A slot beyond an int would otherwise wrap round to another slot.
        {"-s", "4294967299"}, {"--savegame=-2147483649"},
    };
    for (const auto& args : failures) {
        TParse parsed = Parse(args);
        EXPECT_FALSE(parsed.ok) << args[0];
        EXPECT_NE(parsed.errors.find("Usage: qvplayer"), std::string::npos) << args[0];
        // Looks for a line from the option list, so an error that carried only the first usage
        // line would not pass.
        EXPECT_NE(parsed.errors.find("log level for log messages (error|warning|info)"),
                  std::string::npos);
    }
}

// Help is asked for wherever "-h" or "--help" stands; the program's own name and look-alikes
// do not ask for it.
TEST(CommandLineTest, HelpIsAskedForByEitherName) {
    // These rows skip Parse, so their first word is the program name. That is why a lone "-h" asks
    // for nothing. Only a whole argument counts, not "-h" inside a path.
    const struct {
        std::vector<std::string> args;
        bool help;
    } cases[] = {
        {{"qvplayer", "-h"}, true},
        {{"qvplayer", "--help"}, true},
        {{"qvplayer", "-w", "game.qvg", "--help"}, true},
        {{"-h"}, false},
        {{"qvplayer", "-help"}, false},
        {{"qvplayer", "--h"}, false},
        {{"qvplayer", "-w", "/games/-h/game.qvg"}, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(AsksForHelp(c.args), c.help) << testing::PrintToString(c.args);
    }
    EXPECT_NE(CommandLineUsage("qvplayer").find("  -h, --help"), std::string::npos);
}

TEST(CommandLineTest, BadValuesWarnAndKeepDefaults) {
    testing::internal::CaptureStderr();
    TParse parsed = Parse({"-ll", "verbose", "-utw", "maybe", "-uld", "sometimes"});
    // Ends the capture before the ASSERT, which leaves the test on failure and would otherwise
    // keep stderr captured.
    std::string err = testing::internal::GetCapturedStderr();
    ASSERT_TRUE(parsed.ok);
    EXPECT_EQ(parsed.settings.logLevel, eLogWarning);
    EXPECT_TRUE(parsed.settings.useTextureForWidescreen);
    EXPECT_TRUE(parsed.settings.useLocalDirectory);
    // The warnings name the long option even though the short one was typed, here -ll.
    EXPECT_NE(err.find("Invalid value for command line parameter 'loglevel'."), std::string::npos);
    EXPECT_NE(err.find("'usetexforwidescreen'"), std::string::npos);
    EXPECT_NE(err.find("'uselocaldir'"), std::string::npos);
}
