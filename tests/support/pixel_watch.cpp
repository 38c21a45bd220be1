/*
 * Reads the pixel through a one-by-one grab on the connection the constructor opened; the result
 * stays -1 unless the grab succeeds and its callback stores a colour.
 */
#include "support/pixel_watch.h"

#include <X11/Xutil.h>

#include "support/player_window.h"

TPixelWatch::TPixelWatch(pid_t pid, int x, int y)
    : m_display(XOpenDisplay(nullptr)), m_pid(pid), m_x(x), m_y(y) {}

TPixelWatch::~TPixelWatch() {
    if (m_display) XCloseDisplay(m_display);
}

int64_t TPixelWatch::Read() {
    int64_t colour = -1;
    if (!m_display) return colour;
    PlayerWindow::UseGrab(m_display, m_pid, m_x, m_y, 1, 1, [&](XImage& image) {
        colour = int64_t(XGetPixel(&image, 0, 0) & 0xFFFFFF);
    });
    return colour;
}
