/*
 * Looks for windows among the direct children of the X root window and asks them to close by
 * message. Each search or request opens its own connection to the display and closes it again, so
 * no state is kept between calls. Waiting for a window to go is done by repeating the search.
 */
#include "support/top_level_window.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <thread>

namespace TopLevelWindow {

namespace {

// A window that goes while it is looked at is no reason to end the test program.
int IgnoreXError(Display*, XErrorEvent*) { return 0; }

bool IsShownWithName(Display* display, Window window, const std::string& name) {
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, window, &attributes) ||
        attributes.map_state != IsViewable) {
        return false;
    }
    // SDL names its box in UTF-8, which XFetchName does not return; the bytes of a plain
    // ASCII name read the same in every encoding.
    XTextProperty title = {};
    if (!XGetWMName(display, window, &title) || !title.value) return false;
    // The property's length is compared too, so a title that merely begins with the name does not
    // match.
    const bool named =
        title.format == 8 &&
        std::string(reinterpret_cast<const char*>(title.value), title.nitems) == name;
    XFree(title.value);
    return named;
}

}  // namespace

unsigned long Find(const std::string& name) {
    Display* display = XOpenDisplay(nullptr);
    if (!display) return None;
    // The handler is shared by the whole process, so the previous one is put back at the end.
    auto previous = XSetErrorHandler(IgnoreXError);
    Window root = DefaultRootWindow(display), parent, *children = nullptr;
    unsigned count = 0;
    Window found = None;
    if (XQueryTree(display, root, &root, &parent, &children, &count)) {
        for (unsigned i = 0; i < count && found == None; ++i) {
            if (IsShownWithName(display, children[i], name)) found = children[i];
        }
    }
    if (children) XFree(children);
    // Errors arrive late; this collects them while they are still ignored.
    XSync(display, False);
    XSetErrorHandler(previous);
    XCloseDisplay(display);
    return found;
}

bool WaitUntilGone(const std::string& name, int timeoutMs) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    // The search comes before the time check, so a timeout of 0 still looks once.
    while (Find(name) != None) {
        if (std::chrono::steady_clock::now() >= end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return true;
}

bool AskToClose(unsigned long window) {
    Display* display = XOpenDisplay(nullptr);
    if (!display) return false;
    XEvent event = {};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = long(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    // With an empty event mask the message goes to the client that created the window. A true
    // result does not mean that the window has closed, which WaitUntilGone can tell.
    const bool sent = XSendEvent(display, window, False, NoEventMask, &event) != 0;
    XSync(display, False);
    XCloseDisplay(display);
    return sent;
}

}  // namespace TopLevelWindow
