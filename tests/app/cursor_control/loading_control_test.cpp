/*
 * Checks the geometry and drawing of a loading screen: where the background and status bar lie,
 * how much of the bar shows at a given step, and which area changes between two presented frames.
 * A fake renderer, installed as the global graphics instance for the length of a test, records the
 * draw calls. The tests size the area first, then set up the pictures, then set the progress; the
 * changed area also needs a draw and the number of the frame that presented it.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/cursor_control/loading_control.h"
#include "graphics/fake_renderer.h"
#include "support/fixture_game.h"
#include "support/temp_directory.h"

namespace {

// The fixture's pictures: a 200 x 100 background and a 100 x 8 status bar placed at
// (50, 80) on it.
class LoadingControlTest : public ::testing::Test {
protected:
    LoadingControlTest() { TGraphicsInterface::SetInstance(&m_renderer); }
    // Clears the global pointer before the renderer it points to is destroyed with the members.
    ~LoadingControlTest() override { TGraphicsInterface::SetInstance(nullptr); }

    static TLoadingScreenInfo Info(bool growing, TPoint gameSize,
                                   const std::string& pictures = FixtureGame::Directory() + "/gfx") {
        TLoadingScreenInfo info;
        info.background.SetPath(pictures + "/loading.png");
        info.status.SetPath(pictures + "/bar.png");
        info.statusPosition = {50, 80};
        info.growingBar = growing;
        info.gameSize = gameSize;
        return info;
    }

    void SetUpControl(bool growing, TPoint gameSize) {
        m_control.ResetArea(gameSize.x, gameSize.y);
        m_control.Setup(Info(growing, gameSize), nullptr);
    }

    TFakeRenderer m_renderer;
    TLoadingControl m_control;
};

TEST_F(LoadingControlTest, GrowingBarShowsTheReadShareAndCoverUncoversIt) {
    struct TCase {
        bool growing;
        int step;
        int count;
        int visibleWidth;
        int statusX;
    };
    // The background sits at (60, 70), so the bar starts at x 110.
    const std::vector<TCase> cases = {
        {true, 0, 20, 0, 110},   {true, 5, 20, 25, 110},   {true, 20, 20, 100, 110},
        {true, 1, 3, 33, 110},   {false, 0, 20, 100, 110}, {false, 5, 20, 75, 135},
        {false, 20, 20, 0, 210}, {true, 25, 20, 100, 110}, {false, -3, 20, 100, 110},
        {true, 1, 0, 100, 110},  {false, 1, 0, 0, 210},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.growing << " " << c.step << "/" << c.count);
        SetUpControl(c.growing, {320, 240});
        m_control.SetProgress(c.step, c.count);
        EXPECT_EQ(m_control.GetVisiblePart(), (TRect{0, 0, c.visibleWidth, 8}));
        EXPECT_EQ(m_control.GetStatusPosition(), (TPoint{c.statusX, 150}));
    }
}

// Between two presented steps only the status picture's old and new places change.
TEST_F(LoadingControlTest, ChangedAreaCoversTheStatusPictureBeforeAndAfterTheStep) {
    struct TCase {
        bool growing;
        int from;
        int to;
        TRect changed;
    };
    // The area is the union of both places. Growing from 5 to 6 joins widths 25 and 30 into 30;
    // the shrinking bar goes from x 135 to 140 with its right end fixed at 210, which gives 135
    // and 75. An unchanged step still yields the whole visible bar, and a bar gone in both frames
    // yields an empty area.
    const std::vector<TCase> cases = {
        {true, 5, 6, {110, 150, 30, 8}},   {true, 0, 1, {110, 150, 5, 8}},
        {true, 7, 7, {110, 150, 35, 8}},   {false, 5, 6, {135, 150, 75, 8}},
        {false, 19, 20, {205, 150, 5, 8}}, {false, 20, 20, {}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.growing << " " << c.from << " to " << c.to);
        SetUpControl(c.growing, {320, 240});
        m_control.SetProgress(c.from, 20);
        m_control.Draw();
        // Ties the drawn state to frame 4, the number asked for below; the next progress must come
        // after it to count as the new place.
        m_control.SetPresentedFrame(4);
        m_control.SetProgress(c.to, 20);
        EXPECT_EQ(m_control.GetChangedArea(4), c.changed);
    }
}

// Without the screen as the last frame presented there is nothing to keep.
TEST_F(LoadingControlTest, NoChangedAreaUnlessTheScreenWasTheLastFramePresented) {
    SetUpControl(true, {320, 240});
    m_control.SetProgress(1, 20);
    EXPECT_FALSE(m_control.GetChangedArea(0)) << "never drawn";
    m_control.Draw();
    EXPECT_FALSE(m_control.GetChangedArea(0)) << "drawn, not presented";
    m_control.SetPresentedFrame(3);
    EXPECT_FALSE(m_control.GetChangedArea(4)) << "another frame came after it";
    EXPECT_TRUE(m_control.GetChangedArea(3));
    // A new setup forgets the presented frame, so the number accepted just before no longer
    // matches.
    SetUpControl(true, {320, 240});
    EXPECT_FALSE(m_control.GetChangedArea(3)) << "set up again";
}

TEST_F(LoadingControlTest, BackgroundIsCentredWithHalvesRoundedDown) {
    struct TCase {
        TPoint gameSize;
        TPoint background;
        TPoint status;
    };
    // The offset is half of game size minus picture size, and the bar follows at (50, 80) from it.
    // For 197 x 99 the differences are -3 and -1, which round down to -2 and -1, where plain
    // integer division would give -1 and 0.
    const std::vector<TCase> cases = {
        {{320, 240}, {60, 70}, {110, 150}},
        {{201, 101}, {0, 0}, {50, 80}},
        {{197, 99}, {-2, -1}, {48, 79}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.gameSize.x << "x" << c.gameSize.y);
        SetUpControl(true, c.gameSize);
        EXPECT_EQ(m_control.GetBackgroundPosition(), c.background);
        EXPECT_EQ(m_control.GetStatusPosition(), c.status);
    }
}

// Decoded while the window is still being made, before there is a renderer: the screen then
// shows them without a second read of their files.
TEST_F(LoadingControlTest, PicturesDecodedAheadShowWithoutReadingTheirFilesAgain) {
    // Works on copies, because the pictures are deleted below and the fixture's own files must
    // stay.
    TTempDirectory dir;
    for (const char* name : {"loading.png", "bar.png"}) {
        std::filesystem::copy_file(FixtureGame::Directory() + "/gfx/" + name, dir.File(name));
    }
    const TLoadingScreenInfo info = Info(true, {320, 240}, dir.Path());
    TGraphicsInterface::SetInstance(nullptr);
    m_control.DecodePictures(info);
    // The renderer has to be back before the setup and the drawing, which run as they would once
    // the window exists.
    TGraphicsInterface::SetInstance(&m_renderer);
    std::filesystem::remove(dir.File("loading.png"));
    std::filesystem::remove(dir.File("bar.png"));
    m_control.ResetArea(320, 240);
    m_control.Setup(info, nullptr);
    // A full bar, so the second draw call covers all 100 pixels of its width.
    m_control.SetProgress(20, 20);
    m_renderer.ClearCalls();
    m_control.Draw();
    // The order counts too: the background first, then the bar over it.
    EXPECT_EQ(m_renderer.Calls(),
              (std::vector<std::string>{
                  "DrawGraphics 1 tiles (0,0,200,100)->(60,70,200,100) 1 ffffffff",
                  "DrawGraphics 1 tiles (0,0,100,8)->(110,150,100,8) 1 ffffffff"}));
}

}  // namespace
