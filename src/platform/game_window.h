#pragma once

#include <cstdint>
#include <string>

struct SDL_Window;

// The one window of the player with its OpenGL 2.1 compatibility context.
class TGameWindow {
public:
    TGameWindow() = default;
    ~TGameWindow();
    TGameWindow(const TGameWindow&) = delete;
    TGameWindow& operator=(const TGameWindow&) = delete;

    // Creates the window hidden, with its context, before its size is known: that takes a
    // while, which the caller can spend on other work. A window that could not be prepared
    // is created by Open, which reports why.
    void Prepare(const std::string& caption);
    // Opens the window centred on the screen (its top left kept on the screen when it is
    // larger), or shows the prepared one so; full screen
    // covers the desktop at its own mode. False with the reason in LastError().
    bool Open(const std::string& caption, int width, int height, bool fullScreen);
    void Close();
    bool IsOpen() const { return m_window != nullptr; }

    void SwapBuffers();
    void WarpMouse(int x, int y);
    // Moves the mouse in the window of the current OpenGL context to a point given in its
    // drawable's pixels (which differ from window coordinates on high-density screens).
    static void WarpMouseInCurrentWindow(int x, int y);
    void GetDrawableSize(int& width, int& height) const;

    SDL_Window* NativeWindow() const { return m_window; }
    static std::string LastError();

    // The desktop's size; false when the system cannot tell.
    static bool GetDesktopSize(int& width, int& height);
    static void ShowSystemCursor(bool show);

private:
    // The prepared window's size until it is shown.
    static constexpr int kPreparedWidth = 640;
    static constexpr int kPreparedHeight = 480;

    bool Create(const std::string& caption, int width, int height, uint32_t flags);
    bool ShowPrepared(const std::string& caption, int width, int height, bool fullScreen);

    SDL_Window* m_window = nullptr;
    void* m_context = nullptr;
    bool m_prepared = false;
};
