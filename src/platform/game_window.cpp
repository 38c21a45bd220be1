#include "platform/game_window.h"

#include <algorithm>
#include <cstdint>

#include <SDL.h>
#include <SDL_opengl.h>

namespace {

void SetContextAttributes() {
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 16);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 1);
}

// Centred on the window's screen, but never past its top or left edge: a window larger than
// the screen keeps its title bar and the game's top within reach.
void PlaceOnScreen(SDL_Window* window, int width, int height) {
    SDL_Rect usable;
    const int display = std::max(0, SDL_GetWindowDisplayIndex(window));
    if (SDL_GetDisplayUsableBounds(display, &usable) != 0) {
        SDL_SetWindowPosition(window, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
        return;
    }
    SDL_SetWindowPosition(window, usable.x + std::max(0, (usable.w - width) / 2),
                          usable.y + std::max(0, (usable.h - height) / 2));
}

// The largest frame the current context's driver draws, or 0 x 0 when it cannot tell.
void DriverFrameLimit(GLint& width, GLint& height) {
    using TGetIntegers = void (*)(GLenum, GLint*);
    auto getIntegers = reinterpret_cast<TGetIntegers>(SDL_GL_GetProcAddress("glGetIntegerv"));
    GLint dims[2] = {0, 0};
    if (getIntegers) getIntegers(GL_MAX_VIEWPORT_DIMS, dims);
    width = dims[0];
    height = dims[1];
}

// The OpenGL driver takes a window's new size only at a buffer swap: without one, unseen
// while the window is hidden, the first frame after a resize would be drawn at the old size.
// The swap does not wait for the screen's refresh, which a hidden window may never get.
void TakeNewSizeInOpenGL(SDL_Window* window) {
    const int interval = SDL_GL_GetSwapInterval();
    SDL_GL_SetSwapInterval(0);
    SDL_GL_SwapWindow(window);
    SDL_GL_SetSwapInterval(interval);
}

}  // namespace

TGameWindow::~TGameWindow() { Close(); }

void TGameWindow::Prepare(const std::string& caption, int width, int height) {
    if (!Create(caption, width, height, SDL_WINDOW_HIDDEN)) return;
    m_prepared = true;
}

bool TGameWindow::Open(const std::string& caption, int width, int height, bool fullScreen) {
    if (m_prepared) return ShowPrepared(caption, width, height, fullScreen);
    return Create(caption, width, height, fullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) &&
           FitsTheDriver(width, height);
}

// A window larger than the driver draws can be made, and its first frames then crash the
// driver: it is closed with the reason.
bool TGameWindow::FitsTheDriver(int width, int height) {
    GLint maxWidth = 0, maxHeight = 0;
    DriverFrameLimit(maxWidth, maxHeight);
    if (maxWidth <= 0 || maxHeight <= 0 || (width <= maxWidth && height <= maxHeight)) {
        return true;
    }
    Close();
    SDL_SetError("The window's size %d x %d is larger than the %d x %d the OpenGL driver draws.",
                 width, height, maxWidth, maxHeight);
    return false;
}

bool TGameWindow::Create(const std::string& caption, int width, int height, uint32_t flags) {
    Close();
    SetContextAttributes();
    m_window = SDL_CreateWindow(caption.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                width, height, flags | SDL_WINDOW_OPENGL);
    if (!m_window) return false;
    if (!(flags & SDL_WINDOW_FULLSCREEN_DESKTOP)) PlaceOnScreen(m_window, width, height);
    m_context = SDL_GL_CreateContext(m_window);
    if (!m_context) {
        Close();
        return false;
    }
    return true;
}

// The prepared window takes the size, the place and the mode it would have been created
// with, before anyone sees it.
bool TGameWindow::ShowPrepared(const std::string& caption, int width, int height,
                               bool fullScreen) {
    m_prepared = false;
    if (!FitsTheDriver(width, height)) return false;
    SDL_SetWindowTitle(m_window, caption.c_str());
    SDL_SetWindowSize(m_window, width, height);
    PlaceOnScreen(m_window, width, height);
    TakeNewSizeInOpenGL(m_window);
    if (fullScreen && SDL_SetWindowFullscreen(m_window, SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) {
        Close();
        return false;
    }
    SDL_ShowWindow(m_window);
    return true;
}

void TGameWindow::Close() {
    if (m_context) SDL_GL_DeleteContext(m_context);
    if (m_window) SDL_DestroyWindow(m_window);
    m_context = nullptr;
    m_window = nullptr;
    m_prepared = false;
}

void TGameWindow::SwapBuffers() {
    if (m_window) SDL_GL_SwapWindow(m_window);
}

void TGameWindow::WarpMouse(int x, int y) {
    if (m_window) SDL_WarpMouseInWindow(m_window, x, y);
}

void TGameWindow::WarpMouseInCurrentWindow(int x, int y) {
    SDL_Window* window = SDL_GL_GetCurrentWindow();
    if (!window) return;
    int windowWidth = 0, windowHeight = 0, drawableWidth = 0, drawableHeight = 0;
    SDL_GetWindowSize(window, &windowWidth, &windowHeight);
    SDL_GL_GetDrawableSize(window, &drawableWidth, &drawableHeight);
    if (drawableWidth > 0 && drawableHeight > 0) {
        x = static_cast<int>(static_cast<int64_t>(x) * windowWidth / drawableWidth);
        y = static_cast<int>(static_cast<int64_t>(y) * windowHeight / drawableHeight);
    }
    SDL_WarpMouseInWindow(window, x, y);
}

void TGameWindow::GetDrawableSize(int& width, int& height) const {
    width = height = 0;
    if (m_window) SDL_GL_GetDrawableSize(m_window, &width, &height);
}

std::string TGameWindow::LastError() { return SDL_GetError(); }

bool TGameWindow::GetDesktopSize(int& width, int& height) {
    SDL_DisplayMode mode;
    if (SDL_GetDesktopDisplayMode(0, &mode) != 0) return false;
    width = mode.w;
    height = mode.h;
    return true;
}

void TGameWindow::ShowSystemCursor(bool show) { SDL_ShowCursor(show ? SDL_ENABLE : SDL_DISABLE); }
