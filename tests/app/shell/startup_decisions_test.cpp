#include "app/shell/startup_decisions.h"

#include <gtest/gtest.h>

using namespace StartupDecisions;

TEST(StartupDecisionsTest, BaseDirectory) {
    EXPECT_EQ(BaseDirectory("/work/", "", "", "/home/u/.local/share"), "/work/");
    EXPECT_EQ(BaseDirectory("/work/", "Acme", "Quest", "/home/u/.local/share"),
              "/home/u/.local/share/Acme/Quest/");
    EXPECT_EQ(BaseDirectory("/work/", "", "Quest", "/data"), "/data/Quest/");
    EXPECT_EQ(BaseDirectory("/work/", "../..", "../../etc", "/data"), "/data/.._../.._.._etc/");
}

TEST(StartupDecisionsTest, SecondConfigReading) {
    EXPECT_TRUE(ReadConfigAgain(false, "", ""));
    EXPECT_TRUE(ReadConfigAgain(false, "", "Quest"));
    EXPECT_FALSE(ReadConfigAgain(true, "", ""));
    EXPECT_FALSE(ReadConfigAgain(true, "", "Quest"));
    EXPECT_FALSE(ReadConfigAgain(true, "Works", ""));
    EXPECT_TRUE(ReadConfigAgain(true, "Works", "Quest"));
}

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
        settings.windowSize = {800, 600};
        EXPECT_EQ(WindowSize(settings, game, true, c.desktop), c.expected)
            << c.fullScreen << " " << c.mode << " " << c.desktop.width;
    }
}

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
