#include <SDL.h>
#include <SDL_opengl.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/game_window.h"
#include "platform/sdl_system.h"

namespace {

class GameWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(SdlSystem::Init(error)) << error;
    }
    // SDL is left to the end of the process, as the renderer's display tests leave it.
    void TearDown() override { m_window.Close(); }

    bool Shown() const {
        return !(SDL_GetWindowFlags(m_window.NativeWindow()) & SDL_WINDOW_HIDDEN);
    }

    TGameWindow m_window;
};

// Prepared or not, at another size or at its own, the window the player opens is the same:
// the game's size, centred, its context drawing at that size. One larger than the screen
// keeps its top left on the screen.
TEST_F(GameWindowTest, APreparedWindowIsHiddenUntilItOpensAsANewOneWould) {
    SDL_DisplayMode desktop;
    ASSERT_EQ(SDL_GetDesktopDisplayMode(0, &desktop), 0) << SDL_GetError();
    const struct {
        int width, height, x, y;
    } sizes[] = {
        {320, 200, (desktop.w - 320) / 2, (desktop.h - 200) / 2},
        {desktop.w + 320, desktop.h + 200, 0, 0},
        {desktop.w - 100, desktop.h + 200, 50, 0},
    };
    enum { eNotPrepared, ePreparedSmaller, ePreparedAtItsSize };
    for (const auto& size : sizes) {
        for (int prepared : {eNotPrepared, ePreparedSmaller, ePreparedAtItsSize}) {
            SCOPED_TRACE(testing::Message()
                         << size.width << "x" << size.height << " prepared " << prepared);
            if (prepared == ePreparedSmaller) m_window.Prepare("qvplayer test", 160, 100);
            if (prepared == ePreparedAtItsSize) {
                m_window.Prepare("qvplayer test", size.width, size.height);
            }
            if (prepared != eNotPrepared) {
                ASSERT_TRUE(m_window.IsOpen()) << TGameWindow::LastError();
                EXPECT_FALSE(Shown());
            }
            ASSERT_TRUE(m_window.Open("qvplayer test", size.width, size.height, false))
                << TGameWindow::LastError();
            EXPECT_TRUE(Shown());
            EXPECT_STREQ(SDL_GetWindowTitle(m_window.NativeWindow()), "qvplayer test");
            int x = 0, y = 0, width = 0, height = 0;
            SDL_GetWindowPosition(m_window.NativeWindow(), &x, &y);
            m_window.GetDrawableSize(width, height);
            EXPECT_EQ(width, size.width);
            EXPECT_EQ(height, size.height);
            EXPECT_EQ(x, size.x);
            EXPECT_EQ(y, size.y);

            glViewport(0, 0, width, height);
            glClearColor(0.0f, 1.0f, 0.0f, 1.0f);
            glClear(GL_COLOR_BUFFER_BIT);
            std::vector<uint8_t> corner(4);
            glReadPixels(width - 1, height - 1, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, corner.data());
            EXPECT_EQ(corner, (std::vector<uint8_t>{0, 255, 0, 255}));
            m_window.Close();
        }
    }
}

// A game's size beyond what the driver draws made the driver crash at its first frames:
// the window is refused, prepared or not. SDL itself refuses to make one so large.
TEST_F(GameWindowTest, AWindowLargerThanTheDriverDrawsIsRefused) {
    m_window.Prepare("qvplayer test", 320, 200);
    ASSERT_TRUE(m_window.IsOpen()) << TGameWindow::LastError();
    GLint limit[2] = {0, 0};
    glGetIntegerv(GL_MAX_VIEWPORT_DIMS, limit);
    ASSERT_GT(limit[0], 0);
    m_window.Close();
    for (bool prepared : {true, false}) {
        SCOPED_TRACE(prepared ? "prepared" : "not prepared");
        if (prepared) m_window.Prepare("qvplayer test", 320, 200);
        EXPECT_FALSE(m_window.Open("qvplayer test", limit[0] + 1, 100, false));
        EXPECT_FALSE(m_window.IsOpen());
        if (prepared) {
            EXPECT_NE(TGameWindow::LastError().find("larger than"), std::string::npos)
                << TGameWindow::LastError();
        }
    }
}

}  // namespace
