#include <gtest/gtest.h>

// After the test framework: SDL's window-system header brings Xlib, whose macros (None,
// Bool) would break the framework's names.
#include <SDL.h>
#include <SDL_syswm.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "base/quit_request.h"
#include "platform/game_window.h"
#include "platform/quit_events.h"
#include "platform/quit_watchdog.h"
#include "platform/sdl_system.h"
#include "support/top_level_window.h"

namespace {

// Bounds only a hang.
constexpr auto kCloseArrivesWithin = std::chrono::seconds(30);

// A window on this thread with the request's poll installed; the process ends with 2 when
// there is none. Each case runs in a process of its own, as the request stays raised.
void OpenWindow(TGameWindow& window) {
    std::string error;
    if (!SdlSystem::Init(error) || !window.Open("quit events test", 160, 120, false)) {
        std::_Exit(2);
    }
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    QuitEvents::InstallWindowPoll();
}

SDL_Event WindowEvent(Uint8 kind) {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = kind;
    return event;
}

// An event of the type that asks to close raises the request as it comes into the queue, and
// only such an event; it stays queued for the main loop.
void PushRaises(SDL_Event event, bool closes) {
    TGameWindow window;
    OpenWindow(window);
    const bool raisedBefore = QuitRequest::IsRaised();
    SDL_PushEvent(&event);
    const bool raised = QuitRequest::IsRaised();
    SDL_Event left;
    const bool kept = SDL_PeepEvents(&left, 1, SDL_GETEVENT, event.type, event.type) == 1;
    std::_Exit(!raisedBefore && raised == closes && kept ? 0 : 1);
}

TEST(QuitEventsTest, AnEventThatAsksToCloseRaisesTheRequestAndStaysQueued) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_ESCAPE;
    EXPECT_EXIT(PushRaises(quit, true), testing::ExitedWithCode(0), "");
    EXPECT_EXIT(PushRaises(WindowEvent(SDL_WINDOWEVENT_CLOSE), true), testing::ExitedWithCode(0),
                "");
    EXPECT_EXIT(PushRaises(WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST), false),
                testing::ExitedWithCode(0), "");
    EXPECT_EXIT(PushRaises(key, false), testing::ExitedWithCode(0), "");
}

// The close a window manager asks for reaches the request through the poll on the window's
// thread, which reads the window system's events.
void RealCloseRaises() {
    TGameWindow window;
    OpenWindow(window);
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window.NativeWindow(), &info)) std::_Exit(2);
    if (!TopLevelWindow::AskToClose(info.info.x11.window)) std::_Exit(3);
    const auto end = std::chrono::steady_clock::now() + kCloseArrivesWithin;
    while (!QuitRequest::Poll() && std::chrono::steady_clock::now() < end) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    std::_Exit(QuitRequest::IsRaised() ? 0 : 1);
}

TEST(QuitEventsTest, TheWindowPollReadsACloseOfTheWindowManager) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(RealCloseRaises(), testing::ExitedWithCode(0), "");
}

// A second close that comes once the request has been raised for the quit's grace ends the
// process as a quit ends; one that follows the first at once is the same request. The
// process ends with 3 when the second close did not end it.
void SecondClose(bool afterTheGrace) {
    TGameWindow window;
    OpenWindow(window);
    SDL_Event close = WindowEvent(SDL_WINDOWEVENT_CLOSE);
    SDL_PushEvent(&close);
    if (!QuitRequest::IsRaised()) std::_Exit(1);
    if (afterTheGrace) {
        std::this_thread::sleep_for(std::chrono::milliseconds(QuitWatchdog::kQuitGraceMs + 200));
    }
    SDL_PushEvent(&close);
    std::_Exit(3);
}

TEST(QuitEventsTest, ASecondWindowCloseAfterTheQuitsGraceEndsTheProcess) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(SecondClose(true), testing::ExitedWithCode(0), "");
    EXPECT_EXIT(SecondClose(false), testing::ExitedWithCode(3), "");
}

}  // namespace
