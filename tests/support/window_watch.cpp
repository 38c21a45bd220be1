#include "support/window_watch.h"

#include <X11/Xlib.h>
#include <X11/extensions/Xdamage.h>
#include <poll.h>

#include <chrono>
#include <functional>

namespace {

using TClock = std::chrono::steady_clock;

// A request on a window that has just gone is no reason to end the test program.
int IgnoreXError(Display*, XErrorEvent*) { return 0; }

}  // namespace

struct TWindowWatch::TState {
    Display* display = nullptr;
    Window window = None;
    Damage damage = None;
    int damageEventBase = 0;
    Atom protocols = None;
    Atom ping = None;
    long lastPing = 0;
    bool closed = false;

    // Takes events until one satisfies the test or the window is gone; false at the deadline.
    bool WaitForEvent(const std::function<bool(const XEvent&)>& wanted, TClock::time_point end) {
        for (;;) {
            while (!closed && XPending(display) > 0) {
                XEvent event;
                XNextEvent(display, &event);
                if (event.type == DestroyNotify && event.xdestroywindow.window == window) {
                    closed = true;
                }
                if (wanted(event)) return true;
            }
            if (closed) return false;
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                end - TClock::now());
            if (left.count() <= 0) return false;
            pollfd connection = {ConnectionNumber(display), POLLIN, 0};
            poll(&connection, 1, static_cast<int>(left.count()));
        }
    }

    // Sends the window manager's ping; SDL sends it back to the root window.
    bool SendPing() {
        XEvent event = {};
        event.xclient.type = ClientMessage;
        event.xclient.window = window;
        event.xclient.message_type = protocols;
        event.xclient.format = 32;
        event.xclient.data.l[0] = static_cast<long>(ping);
        event.xclient.data.l[1] = ++lastPing;
        event.xclient.data.l[2] = static_cast<long>(window);
        if (!XSendEvent(display, window, False, NoEventMask, &event)) return false;
        XFlush(display);
        return true;
    }

    bool IsPingAnswer(const XEvent& event) const {
        return event.type == ClientMessage && event.xclient.message_type == protocols &&
               event.xclient.data.l[0] == static_cast<long>(ping) &&
               event.xclient.data.l[1] == lastPing;
    }

    bool IsFrame(const XEvent& event) const {
        return event.type == damageEventBase + XDamageNotify &&
               reinterpret_cast<const XDamageNotifyEvent&>(event).drawable == window;
    }
};

TWindowWatch::TWindowWatch(unsigned long window) : m_state(std::make_unique<TState>()) {
    XSetErrorHandler(IgnoreXError);
    TState& s = *m_state;
    s.display = XOpenDisplay(nullptr);
    if (!s.display) return;
    s.window = window;
    s.protocols = XInternAtom(s.display, "WM_PROTOCOLS", False);
    s.ping = XInternAtom(s.display, "_NET_WM_PING", False);
    // The answers to pings arrive as events sent to the root window; the window's own end
    // arrives from the window.
    XSelectInput(s.display, DefaultRootWindow(s.display), SubstructureNotifyMask);
    XSelectInput(s.display, window, StructureNotifyMask);
    int errorBase = 0;
    if (XDamageQueryExtension(s.display, &s.damageEventBase, &errorBase)) {
        // Raw rectangles: one event for every drawing, in order with the ping's answer.
        s.damage = XDamageCreate(s.display, window, XDamageReportRawRectangles);
    }
    XSync(s.display, False);
}

TWindowWatch::~TWindowWatch() {
    if (!m_state->display) return;
    if (m_state->damage != None) XDamageDestroy(m_state->display, m_state->damage);
    XCloseDisplay(m_state->display);
}

bool TWindowWatch::Ping(int timeoutMs) {
    TState& s = *m_state;
    if (!s.display || !s.SendPing()) return false;
    const auto end = TClock::now() + std::chrono::milliseconds(timeoutMs);
    return s.WaitForEvent([&s](const XEvent& event) { return s.IsPingAnswer(event); }, end);
}

bool TWindowWatch::WaitForFrame(int timeoutMs) {
    TState& s = *m_state;
    if (s.closed) return true;
    if (!s.display || s.damage == None || !s.SendPing()) return false;
    // The player answers the ping while it reads its input, after everything sent before;
    // a drawing reported after the answer belongs to a frame that ran on that input. A
    // player that closed its window instead has taken the input too (it ended on it).
    const auto end = TClock::now() + std::chrono::milliseconds(timeoutMs);
    const bool drawn =
        s.WaitForEvent([&s](const XEvent& event) { return s.IsPingAnswer(event); }, end) &&
        s.WaitForEvent([&s](const XEvent& event) { return s.IsFrame(event); }, end);
    return drawn || s.closed;
}
