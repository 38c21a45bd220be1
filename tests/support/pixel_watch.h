#pragma once

#include <X11/Xlib.h>
#include <sys/types.h>

#include <cstdint>

// One pixel of the player's window, read over one X connection held for the whole watch.
// Read every few milliseconds from the start of the process, as a start-up is timed, it
// costs the X server next to nothing, where a connection of its own for each read would
// load the server and the processors the player shares with it.
class TPixelWatch {
public:
    TPixelWatch(pid_t pid, int x, int y);
    ~TPixelWatch();
    TPixelWatch(const TPixelWatch&) = delete;
    TPixelWatch& operator=(const TPixelWatch&) = delete;

    // The pixel as 0xRRGGBB; -1 while the process shows no window that holds it, or when no
    // display could be reached.
    int64_t Read();

private:
    Display* m_display;
    pid_t m_pid;
    int m_x;
    int m_y;
};
