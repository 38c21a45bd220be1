#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "games/demo/demo_game.h"
#include "support/temp_directory.h"

using namespace Demo;

namespace {

bool IsProgram(const std::string& path) {
    struct stat status {};
    return stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode) &&
           (status.st_mode & S_IXUSR);
}

// The gnome once his model is drawn; false when he did not show within the time.
bool WaitForTheGnome(TShownGame& game) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(kTimeoutMs);
    int hatX = 0, hatY = 0;
    while (std::chrono::steady_clock::now() < end) {
        if (game.Grab() && FindTheGnomesHat(game, hatX, hatY)) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

// Installed into a prefix of its own, as the README says, the player plays the demo from
// there and finds its model import helper beside it: the gnome, a 3D model that only the
// helper imports, shows in the garden.
TEST(DemoInstallTest, TheInstalledPlayerPlaysTheDemoWithItsHelper) {
    TTempDirectory prefix;
    const std::string install = std::string("'") + QV_CMAKE_COMMAND + "' --install '" +
                                QV_BUILD_DIR + "' --prefix '" + prefix.File("usr") + "' > '" +
                                prefix.File("install.log") + "' 2>&1";
    ASSERT_EQ(std::system(install.c_str()), 0) << prefix.Read("install.log");
    const std::string player = prefix.File("usr/bin/qvplayer");
    ASSERT_TRUE(IsProgram(player)) << prefix.Read("install.log");
    ASSERT_TRUE(IsProgram(prefix.File("usr/bin/qvplayer-model-import")))
        << prefix.Read("install.log");

    TDemoHome demo;
    auto played = demo.Start("demo.xml", {}, player);
    ASSERT_TRUE(played->WaitForWindow(kTimeoutMs)) << played->StandardError();
    TShownGame game(*played, kGameWidth, kGameHeight);
    ASSERT_NO_FATAL_FAILURE(PlayToTheGarden(game)) << played->StandardError();
    EXPECT_TRUE(WaitForTheGnome(game)) << demo.Log();
    played->Signal(SIGTERM);
    ASSERT_TRUE(played->WaitForExit(kTimeoutMs));
    EXPECT_EQ(played->ExitCode(), 0) << played->StandardError();
    EXPECT_EQ(demo.Log().find("Error: "), std::string::npos) << demo.Log();
}

}  // namespace
