#pragma once

#include <X11/Xlib.h>
#include <sys/types.h>

#include <functional>

// The player's top-level window and parts of it, asked for over a connection the caller
// holds. X errors of a window that goes while it is asked about are ignored.
namespace PlayerWindow {

using TImageUse = std::function<void(XImage& image)>;

// The top-level window the process opened, or None.
Window Find(Display* display, pid_t pid);
// True while the process's window is shown: the player may create it hidden well before.
bool IsShown(Display* display, pid_t pid);
// Grabs the part of the process's window at (x, y) of the size, the whole window for a
// width of 0, and hands it to `use`; false while the window is not shown or the part lies
// outside it.
bool UseGrab(Display* display, pid_t pid, int x, int y, int width, int height,
             const TImageUse& use);

}  // namespace PlayerWindow
