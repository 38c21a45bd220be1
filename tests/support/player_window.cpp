#include "support/player_window.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>

namespace PlayerWindow {

namespace {

// A failed request of a window that has just gone is no reason to end the test program.
int IgnoreXError(Display*, XErrorEvent*) { return 0; }

// The top-level window whose _NET_WM_PID is the process's, or None.
Window FindWindowOf(Display* display, pid_t pid) {
    Atom pidAtom = XInternAtom(display, "_NET_WM_PID", True);
    Window root = DefaultRootWindow(display), parent, *children = nullptr;
    unsigned count = 0;
    Window found = None;
    if (pidAtom != None && XQueryTree(display, root, &root, &parent, &children, &count)) {
        for (unsigned i = 0; i < count && found == None; ++i) {
            Atom type;
            int format;
            unsigned long items, after;
            unsigned char* data = nullptr;
            if (XGetWindowProperty(display, children[i], pidAtom, 0, 1, False, XA_CARDINAL, &type,
                                   &format, &items, &after, &data) == Success &&
                data && items == 1 &&
                *reinterpret_cast<unsigned long*>(data) == static_cast<unsigned long>(pid)) {
                found = children[i];
            }
            if (data) XFree(data);
        }
    }
    if (children) XFree(children);
    return found;
}

// The part of the process's window at (x, y) of the size, the whole window for a width of
// 0; null while the window is not shown or the part lies outside it. X errors are the
// caller's to ignore.
XImage* GrabPart(Display* display, pid_t pid, int x, int y, int width, int height) {
    XWindowAttributes attributes;
    const Window window = FindWindowOf(display, pid);
    if (window == None || !XGetWindowAttributes(display, window, &attributes) ||
        attributes.map_state != IsViewable) {
        return nullptr;
    }
    if (width == 0) {
        width = attributes.width;
        height = attributes.height;
    }
    if (x < 0 || y < 0 || width <= 0 || height <= 0 || x + width > attributes.width ||
        y + height > attributes.height) {
        return nullptr;
    }
    return XGetImage(display, window, x, y, width, height, AllPlanes, ZPixmap);
}

}  // namespace

// A window of another program may go between the listing and the question for its
// process: that question's error is ignored.
Window Find(Display* display, pid_t pid) {
    auto previous = XSetErrorHandler(IgnoreXError);
    const Window found = FindWindowOf(display, pid);
    XSync(display, False);
    XSetErrorHandler(previous);
    return found;
}

bool IsShown(Display* display, pid_t pid) {
    auto previous = XSetErrorHandler(IgnoreXError);
    XWindowAttributes attributes;
    const Window window = FindWindowOf(display, pid);
    const bool shown = window != None && XGetWindowAttributes(display, window, &attributes) &&
                       attributes.map_state == IsViewable;
    XSync(display, False);
    XSetErrorHandler(previous);
    return shown;
}

bool UseGrab(Display* display, pid_t pid, int x, int y, int width, int height,
             const TImageUse& use) {
    auto previous = XSetErrorHandler(IgnoreXError);
    XImage* image = GrabPart(display, pid, x, y, width, height);
    if (image) {
        use(*image);
        XDestroyImage(image);
    }
    XSync(display, False);
    XSetErrorHandler(previous);
    return image != nullptr;
}

}  // namespace PlayerWindow
