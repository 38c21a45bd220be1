/*
 * Checks decisions taken at startup as functions of their arguments: the data directory, a second
 * reading of the configuration, the window's size before and after the desktop is known, and a
 * warning about the resolution. No window or file is needed, and each test builds its own
 * settings, so the tests share no state and can run in any order.
 */
#include "app/shell/startup_decisions.h"

#include <gtest/gtest.h>

using namespace StartupDecisions;

// Without names the first directory is used as it is; otherwise each name that is not empty adds
// one level below the last argument.
TEST(StartupDecisionsTest, BaseDirectory) {
    EXPECT_EQ(BaseDirectory("/work/", "", "", "/home/u/.local/share"), "/work/");
    EXPECT_EQ(BaseDirectory("/work/", "Acme", "Quest", "/home/u/.local/share"),
              "/home/u/.local/share/Acme/Quest/");
    EXPECT_EQ(BaseDirectory("/work/", "", "Quest", "/data"), "/data/Quest/");
    // A slash inside a name becomes an underscore, so "../.." turns into the single level ".._.."
    // and cannot climb out of /data.
    EXPECT_EQ(BaseDirectory("/work/", "../..", "../../etc", "/data"), "/data/.._../.._.._etc/");
}

// With false, empty names do not prevent another reading; with true, one happens only in the row
// where both names are filled.
TEST(StartupDecisionsTest, SecondConfigReading) {
    EXPECT_TRUE(ReadConfigAgain(false, "", ""));
    EXPECT_TRUE(ReadConfigAgain(false, "", "Quest"));
    EXPECT_FALSE(ReadConfigAgain(true, "", ""));
    EXPECT_FALSE(ReadConfigAgain(true, "", "Quest"));
    EXPECT_FALSE(ReadConfigAgain(true, "Works", ""));
    EXPECT_TRUE(ReadConfigAgain(true, "Works", "Quest"));
}

// In full screen, the automatic mode takes the desktop's size only when it is wider than 3:2: 1920
// x 1080 is about 1.78, 1600 x 1200 about 1.33. In a window, both the automatic and the desktop
// mode fall back to the game's size.
TEST(StartupDecisionsTest, WindowSize) {
    const TSize game{640, 480};
    struct Case {
        bool fullScreen;
        int mode;
        TSize desktop;
        TSize expected;
    } cases[] = {
        {true, eResolutionAuto, {1920, 1080}, {1920, 1080}},
        {true, eResolutionAuto, {1600, 1200}, {640, 480}},
        {true, eResolutionAuto, {1500, 1000}, {640, 480}},  // exactly 3:2 is not wide
        {true, eResolutionDesktop, {1600, 1200}, {1600, 1200}},
        {true, eResolutionGame, {1920, 1080}, {640, 480}},
        {true, eResolutionSize, {1920, 1080}, {800, 600}},
        {false, eResolutionSize, {1920, 1080}, {800, 600}},
        {false, eResolutionDesktop, {1920, 1080}, {640, 480}},
        {false, eResolutionAuto, {1920, 1080}, {640, 480}},
    };
    for (const Case& c : cases) {
        TStartupSettings settings;
        settings.fullScreen = c.fullScreen;
        settings.resolutionMode = c.mode;
        // Set for every row, so the rows expecting another size also show that it is ignored
        // outside eResolutionSize.
        settings.windowSize = {800, 600};
        EXPECT_EQ(WindowSize(settings, game, true, c.desktop), c.expected)
            << c.fullScreen << " " << c.mode << " " << c.desktop.width;
    }
}

// Made before the desktop is asked and often before the game file is read: a game not
// read yet, or one whose size is no size, is made at 640 x 480 and resized when shown.
TEST(StartupDecisionsTest, PreparedWindowSize) {
    struct Case {
        bool fullScreen;
        int mode;
        std::optional<TSize> game;
        TSize expected;
    } cases[] = {
        {false, eResolutionAuto, std::nullopt, {640, 480}},
        {false, eResolutionAuto, TSize{1024, 576}, {1024, 576}},
        {false, eResolutionAuto, TSize{0, 576}, {640, 480}},
        {false, eResolutionAuto, TSize{1024, -1}, {640, 480}},
        {false, eResolutionSize, TSize{1024, 576}, {800, 600}},
        {false, eResolutionSize, std::nullopt, {800, 600}},
        {true, eResolutionAuto, TSize{1024, 576}, {1024, 576}},
    };
    for (const Case& c : cases) {
        TStartupSettings settings;
        settings.fullScreen = c.fullScreen;
        settings.resolutionMode = c.mode;
        settings.windowSize = {800, 600};
        // No desktop is passed, so automatic full screen starts from the game's size here.
        const TSize size = PreparedWindowSize(settings, c.game);
        EXPECT_EQ(size, c.expected) << c.fullScreen << " " << c.mode << " " << size.width
                                    << "x" << size.height;
    }
}

// The desktop mode has no effect in a window, which is worth a warning; an explicit size is
// honoured there, and full screen follows the mode.
TEST(StartupDecisionsTest, ResolutionWarningOnlyForModesInAWindow) {
    TStartupSettings settings;
    settings.fullScreen = false;
    settings.given.resolution = true;
    settings.resolutionMode = eResolutionDesktop;
    EXPECT_TRUE(WarnResolutionInWindow(settings));
    settings.resolutionMode = eResolutionSize;
    EXPECT_FALSE(WarnResolutionInWindow(settings));
    settings.resolutionMode = eResolutionDesktop;
    settings.fullScreen = true;
    EXPECT_FALSE(WarnResolutionInWindow(settings));
}
