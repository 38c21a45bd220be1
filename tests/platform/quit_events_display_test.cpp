#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <thread>

#include "base/quit_request.h"
#include "platform/game_window.h"
#include "platform/quit_events.h"
#include "platform/sdl_system.h"

namespace {

// In a process of its own, as the request stays raised: the poll on the window's thread
// raises it for a queued event of the type that asks to close, and only for that, and leaves
// the event queued for the main loop; on another thread it does nothing.
void PollWith(SDL_Event event, bool closes) {
    std::string error;
    TGameWindow window;
    if (!SdlSystem::Init(error) || !window.Open("quit events test", 160, 120, false)) {
        std::_Exit(2);
    }
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    QuitEvents::InstallWindowPoll();
    const bool raisedBefore = QuitRequest::Poll();
    SDL_PushEvent(&event);
    bool raisedElsewhere = false;
    std::thread([&] { raisedElsewhere = QuitRequest::Poll(); }).join();
    const bool raised = QuitRequest::Poll();
    SDL_Event left;
    const bool kept = SDL_PeepEvents(&left, 1, SDL_GETEVENT, event.type, event.type) == 1;
    std::_Exit(!raisedBefore && !raisedElsewhere && raised == closes && kept ? 0 : 1);
}

TEST(QuitEventsTest, TheWindowPollRaisesTheRequestForACloseAndLeavesTheEventQueued) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_Event close{};
    close.type = SDL_WINDOWEVENT;
    close.window.event = SDL_WINDOWEVENT_CLOSE;
    SDL_Event focus = close;
    focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_ESCAPE;
    EXPECT_EXIT(PollWith(quit, true), testing::ExitedWithCode(0), "");
    EXPECT_EXIT(PollWith(close, true), testing::ExitedWithCode(0), "");
    EXPECT_EXIT(PollWith(focus, false), testing::ExitedWithCode(0), "");
    EXPECT_EXIT(PollWith(key, false), testing::ExitedWithCode(0), "");
}

}  // namespace
