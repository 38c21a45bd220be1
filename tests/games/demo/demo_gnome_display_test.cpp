#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "games/demo/demo_game.h"

using namespace Demo;

namespace {

// Where the gnome stands in the garden before the view scrolls, and the part of the screen
// his model covers while he sways.
constexpr TArea kGnome = {600, 300, 799, 500};
constexpr TArea kAboveTheGnome = {520, 120, 799, 380};

// The garden picture's colour at a game pixel, as the demo's script paints it, while the view
// is at the garden's left end.
uint32_t GardenPixel(int x, int y) {
    if (y < 380) {
        if ((x - 1300) * (x - 1300) + (y - 100) * (y - 100) < 2500) return 0xFAE678;
        return 0x5A8C00 | uint32_t(std::min(255, 120 + y / 4 + 60));
    }
    const uint32_t grass = ((x * 7 + y * 3) / 11) % 5 == 0 ? 30 : 0;
    return (50 + grass) << 16 | (140 + grass) << 8 | 50;
}

// The pixels of the area in the last frame grabbed, row by row.
std::vector<uint32_t> Pixels(const TShownGame& game, const TArea& area) {
    std::vector<uint32_t> pixels;
    for (int y = area.top; y <= area.bottom; ++y) {
        for (int x = area.left; x <= area.right; ++x) pixels.push_back(game.At(x, y));
    }
    return pixels;
}

// How many pixels of the area differ from the garden picture.
int Covered(const TShownGame& game, const TArea& area) {
    int covered = 0;
    for (int y = area.top; y <= area.bottom; ++y) {
        for (int x = area.left; x <= area.right; ++x) covered += game.At(x, y) != GardenPixel(x, y);
    }
    return covered;
}

// The garden round the gnome, every pixel of it as the garden picture has it: the model
// draws nothing outside his own rectangle and leaves the 2D drawing around it untouched.
void ExpectGardenAroundTheGnome(const TShownGame& game) {
    const TArea ring[] = {{560, 240, 799, 290}, {560, 240, 590, 530}, {560, 505, 799, 530}};
    for (const TArea& area : ring) {
        for (int y = area.top; y <= area.bottom; ++y) {
            for (int x = area.left; x <= area.right; ++x) {
                ASSERT_EQ(game.At(x, y), GardenPixel(x, y)) << "the garden at " << x << "," << y;
            }
        }
    }
}

// Grabs frames until the area shows something else than it did; false when it did not.
bool WaitForChange(TShownGame& game, const TArea& area) {
    constexpr int timeoutMs = 5000;
    if (!game.Grab()) return false;
    const std::vector<uint32_t> before = Pixels(game, area);
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (std::chrono::steady_clock::now() < end) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        if (game.Grab() && Pixels(game, area) != before) return true;
    }
    return false;
}

// The pixels of his coat's blue right of his head, where his arm is only when he raises
// it: his hanging arm and his sway stay nearer to him (make_model.py). -1 when he is not
// in view.
int RaisedArm(const TShownGame& game) {
    int tipX = 0, tipY = 0;
    if (!FindTheGnomesHat(game, tipX, tipY)) return -1;
    int blue = 0;
    for (int y = tipY + 15; y <= tipY + 35; ++y) {
        for (int x = tipX + 22; x <= std::min(tipX + 42, kGameWidth - 1); ++x) {
            const uint32_t c = game.At(x, y);
            const int r = int(c >> 16), g = int((c >> 8) & 0xFF), b = int(c & 0xFF);
            blue += b > r + 60 && b > g + 60;
        }
    }
    return blue;
}

// Grabs frames for a while; true when one of them shows his arm raised.
bool WaitForTheRaisedArm(TShownGame& game, int timeoutMs) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (std::chrono::steady_clock::now() < end) {
        if (game.Grab() && RaisedArm(game) > 10) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

class DemoGnomeTest : public ::testing::Test {
protected:
    // The demo's game file, with the further environment given to the player.
    std::unique_ptr<TPlayerProcess> Start(std::vector<std::string> environment = {}) {
        environment.push_back("ALSOFT_CONF=" + m_demo.Home().File("alsoft.conf"));
        environment.push_back("ALSOFT_DRIVERS=wave");
        return std::make_unique<TPlayerProcess>(TPlayerProcess::TOptions{
            m_demo.Home().Path(), m_demo.Home().File("work"), {"-w", m_demo.GamePath("demo.qvg")},
            environment});
    }

    // The demo's project file copied with its files, the gnome wearing the model file given;
    // without the movies, which have nothing to do with the models.
    std::unique_ptr<TPlayerProcess> StartWithTheGnomeModel(const std::string& model,
                                                           const std::string& content) {
        const std::filesystem::path game = m_demo.Home().File("game");
        std::filesystem::copy(QV_DEMO_DIR, game, std::filesystem::copy_options::recursive);
        std::ifstream file(game / "demo.xml", std::ios::binary);
        std::string xml{std::istreambuf_iterator<char>(file), {}};
        const std::string gnome = "OutfitModel=\"models/gnome.gltf\"";
        const size_t at = xml.find(gnome);
        EXPECT_NE(at, std::string::npos);
        xml.replace(at, gnome.size(), "OutfitModel=\"models/" + model + "\"");
        m_demo.Home().Write("game/demo.xml", xml);
        m_demo.Home().Write("game/models/" + model, content);
        return std::make_unique<TPlayerProcess>(TPlayerProcess::TOptions{
            m_demo.Home().Path(), m_demo.Home().File("work"), {"-w", "-nv", (game / "demo.xml").string()},
            {"ALSOFT_CONF=" + m_demo.Home().File("alsoft.conf"), "ALSOFT_DRIVERS=wave"}});
    }

    // Into the garden, at rest there: the fade over, the pointer away from the gnome.
    static void PlayToTheQuietGarden(TShownGame& game) {
        ASSERT_NO_FATAL_FAILURE(PlayToTheGarden(game));
        // The fade into the garden is over once its sky is the picture's own.
        ASSERT_TRUE(game.WaitFor(700, 250, GardenPixel(700, 250), kTimeoutMs)) << "the garden";
        // The pointer leaves the door for the sky at the left, away from the gnome.
        ASSERT_TRUE(game.MoveTo(300, 100));
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        ASSERT_TRUE(game.Grab());
    }

    TDemoHome m_demo;
};

}  // namespace

TEST_F(DemoGnomeTest, TheGnomeIsA3DCharacterWhoMovesIsHitAndSpeaksAboveHimself) {
    auto player = Start();
    ASSERT_TRUE(player->WaitForWindow(kTimeoutMs)) << player->StandardError();
    TShownGame game(*player, kGameWidth, kGameHeight);
    ASSERT_NO_FATAL_FAILURE(PlayToTheQuietGarden(game)) << player->StandardError();

    // He stands there, drawn over the garden, and sways while the garden round him stays.
    EXPECT_GT(Covered(game, kGnome), 800) << "the gnome's model";
    ASSERT_NO_FATAL_FAILURE(ExpectGardenAroundTheGnome(game));
    EXPECT_TRUE(WaitForChange(game, kGnome)) << "the gnome sways";
    ASSERT_NO_FATAL_FAILURE(ExpectGardenAroundTheGnome(game));
    EXPECT_EQ(RaisedArm(game), 0) << "standing, his arm hangs";
    EXPECT_FALSE(WaitForTheRaisedArm(game, 1500)) << "his sway raises no arm";

    // Looked at where his model is, he is hit: the hero says what he sees.
    ClickAt(game, kLookAtX, kButtonsY);
    ClickAt(game, 700, 430);
    ASSERT_TRUE(WaitShows(game, kAboveTheInterface, kText)) << "the hero's line on the gnome";
    ASSERT_TRUE(WaitShows(game, kAboveTheInterface, kText, false)) << "his line ends";

    // Spoken to, he answers above his head and waves while he speaks. The hero has come up
    // to him first, so the view has followed and he is no longer where he stood on screen.
    ASSERT_NO_FATAL_FAILURE(OpenTheGnomesDialog(game));
    ClickAt(game, kChoiceX, ChoiceY(0));
    ASSERT_TRUE(WaitShows(game, kAboveTheGnome, kGnomeText)) << "the gnome's answer above him";
    EXPECT_TRUE(WaitForTheRaisedArm(game, kTimeoutMs)) << "the gnome waves";

    const std::string log = m_demo.Log();
    EXPECT_EQ(log.find("Error"), std::string::npos) << log;
    EXPECT_EQ(log.find("not supported"), std::string::npos) << log;
}

// A driver without what the models need: the player says so and plays on without them.
TEST_F(DemoGnomeTest, WithoutTheExtensionsTheModelsNeedTheGamePlaysOnWithoutThem) {
    auto player = Start({"MESA_EXTENSION_OVERRIDE=-GL_EXT_gpu_shader4"});
    ASSERT_TRUE(player->WaitForWindow(kTimeoutMs)) << player->StandardError();
    TShownGame game(*player, kGameWidth, kGameHeight);
    ASSERT_NO_FATAL_FAILURE(PlayToTheQuietGarden(game)) << player->StandardError();
    EXPECT_EQ(Covered(game, kGnome), 0) << "no model is drawn";
    const std::string log = m_demo.Log();
    EXPECT_NE(log.find("Warning: GL_EXT_gpu_shader4 is not supported, 3D models cannot be displayed."),
              std::string::npos)
        << log;
}

// A model file whose header claims 353 billion vertices would take the machine's memory and
// hold the game still while it is read. It is refused within the import's bound, with its
// reason, and the game plays on meanwhile: every step below waits for the frames that show
// it, while the import runs beside the game.
TEST_F(DemoGnomeTest, AModelThatWouldTakeTheMachinesMemoryIsRefusedAndTheGamePlaysOn) {
    auto player = StartWithTheGnomeModel(
        "absurd.off", "OFF\n353000000000 1 0\n0 0 0\n1 0 0\n0 1 0\n3 0 1 2\n");
    ASSERT_TRUE(player->WaitForWindow(kTimeoutMs)) << player->StandardError();
    TShownGame game(*player, kGameWidth, kGameHeight);
    ASSERT_NO_FATAL_FAILURE(PlayToTheQuietGarden(game)) << player->StandardError();
    const std::string refused =
        "Warning: Loading of model \"" + m_demo.Home().File("game/models/absurd.off") +
        "\" failed. The import ";
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(kTimeoutMs);
    while (m_demo.Log().find(refused) == std::string::npos &&
           std::chrono::steady_clock::now() < end) {
        ASSERT_TRUE(game.Grab()) << "a frame while the model is imported";
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    const std::string log = m_demo.Log();
    EXPECT_NE(log.find(refused), std::string::npos) << log;
    EXPECT_EQ(log.find(refused), log.rfind(refused)) << "refused once: " << log;
    ASSERT_TRUE(game.Grab());
    EXPECT_EQ(Covered(game, kGnome), 0) << "no model is drawn";
    // The game still answers: the menu button opens the menu.
    ClickAt(game, 224, kButtonsY);
    EXPECT_TRUE(game.WaitFor(400, 60, kMenuBlue, kTimeoutMs)) << "the menu";
}
