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

    // Creates the window hidden, with its context, at the size it will most likely be shown
    // at: that takes a while, which the caller can spend on other work. Open takes the size
    // it is given; a window shown at the size it was made at keeps the driver's buffers. A
    // window that could not be prepared is created by Open, which reports why.
    void Prepare(const std::string& caption, int width, int height);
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
    bool Create(const std::string& caption, int width, int height, uint32_t flags);
    bool ShowPrepared(const std::string& caption, int width, int height, bool fullScreen);
    bool FitsTheDriver(int width, int height);

    SDL_Window* m_window = nullptr;
    void* m_context = nullptr;
    bool m_prepared = false;
};
