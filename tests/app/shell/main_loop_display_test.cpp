#include "app/shell/main_loop.h"

#include <SDL.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/game_window.h"
#include "platform/sdl_system.h"

namespace {

// Records the loop's calls and asks to quit after a set number of frames.
class TFrameCountingTarget : public TMainLoopTarget {
public:
    void DispatchMouseEvent(int code, int x, int y) override {
        if (code != eMouseMove) Record("mouse " + std::to_string(code));
        lastMove = {x, y};
    }
    void OnKey(int character, int symbol, int modifiers) override {
        Record("key " + std::to_string(character) + " " + std::to_string(symbol) + " " +
               std::to_string(modifiers));
        RunOnce(slowKeyHandler);
    }
    void Update() override { ++updates; }
    void DrawFrame() override { ++draws; }
    bool IsQuitRequested() override { return quitAfterFrames > 0 && draws >= quitAfterFrames; }
    bool TakeDropNextClick() override { return false; }
    void SetMuted(bool muted) override {
        Record(muted ? "mute" : "unmute");
        RunOnce(slowMuteHandler);
    }

    void Record(const std::string& call) { calls.push_back(call); }

    std::vector<std::string> calls;
    TPoint lastMove;
    int updates = 0;
    int draws = 0;
    int quitAfterFrames = 0;
    // Each runs once, inside the next key call or the next mute call.
    std::function<void()> slowKeyHandler;
    std::function<void()> slowMuteHandler;

private:
    static void RunOnce(std::function<void()>& handler) {
        if (!handler) return;
        auto run = std::move(handler);
        handler = nullptr;
        run();
    }
};

class MainLoopTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(SdlSystem::Init(error)) << error;
        ASSERT_TRUE(m_window.Open("main loop test", 320, 240, false)) << TGameWindow::LastError();
        // The X server's own events for the new window (focus, pointer) come in over the
        // first moments; let them arrive and drop them so only the test's events remain.
        for (int i = 0; i < 20; ++i) {
            SDL_PumpEvents();
            SDL_Delay(20);
        }
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }
    void TearDown() override {
        m_window.Close();
        SdlSystem::Quit();
    }

    void Push(SDL_Event event) { ASSERT_EQ(SDL_PushEvent(&event), 1); }
    void PushKey(Uint32 type, SDL_Keycode key, Uint16 mod, const char* text = nullptr,
                 bool systemRepeat = false) {
        SDL_Event event{};
        event.type = type;
        event.key.keysym.sym = key;
        event.key.keysym.mod = mod;
        event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        event.key.repeat = systemRepeat;
        Push(event);
        if (text) {
            SDL_Event input{};
            input.type = SDL_TEXTINPUT;
            std::strncpy(input.text.text, text, sizeof input.text.text - 1);
            Push(input);
        }
    }
    void PushButton(Uint32 type, Uint8 button) {
        SDL_Event event{};
        event.type = type;
        event.button.button = button;
        Push(event);
    }
    void Run() {
        TInputTranslator input(m_target, -100000);
        input.SetViewport({0, 0, 320, 240}, 640, 480);
        input.SetLongPressTime(100000);
        RunMainLoop(m_target, input, m_window);
    }

    TGameWindow m_window;
    TFrameCountingTarget m_target;
};

}  // namespace

TEST_F(MainLoopTest, EventsReachTheTargetWithStoredKeyNumbers) {
    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.x = 100;
    motion.motion.y = 50;
    Push(motion);
    PushKey(SDL_KEYDOWN, SDLK_a, KMOD_LSHIFT, "A");
    PushKey(SDL_KEYUP, SDLK_a, KMOD_LSHIFT);
    PushKey(SDL_KEYDOWN, SDLK_F1, 0);
    PushKey(SDL_KEYDOWN, SDLK_RETURN, 0);
    PushKey(SDL_KEYDOWN, SDLK_c, KMOD_LCTRL);
    PushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT);
    m_target.quitAfterFrames = 1;
    Run();
    EXPECT_EQ(m_target.calls,
              (std::vector<std::string>{"key 65 97 1", "key 0 10097 1", "key 0 282 0",
                                        "key 13 13 0", "key 3 99 64", "mouse 8"}));
    EXPECT_EQ(m_target.lastMove, (TPoint{200, 100}));
}

// Keys pressed within one frame: each takes the text SDL sent right behind it, or none. A
// key without text (F1) must not take the character of the key after it, nor a key the text
// of a system repeat that is dropped.
TEST_F(MainLoopTest, EachKeyTakesOnlyItsOwnCharacter) {
    PushKey(SDL_KEYDOWN, SDLK_F1, 0);
    PushKey(SDL_KEYDOWN, SDLK_a, 0, "a");
    PushKey(SDL_KEYDOWN, SDLK_a, 0, "a", true);
    PushKey(SDL_KEYDOWN, SDLK_F2, 0);
    PushKey(SDL_KEYDOWN, 0xE4, 0, "\xc3\xa4");
    PushKey(SDL_KEYUP, 0xE4, 0);
    m_target.quitAfterFrames = 1;
    Run();
    EXPECT_EQ(m_target.calls,
              (std::vector<std::string>{"key 0 282 0", "key 97 97 0", "key 0 283 0",
                                        "key 228 228 0", "key 0 10228 0"}));
}

TEST_F(MainLoopTest, CloseRequestRunsOneMoreFrameAfterTheQueue) {
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    Push(quit);
    PushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT);
    PushButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT);
    Run();
    EXPECT_EQ(m_target.updates, 1);
    EXPECT_EQ(m_target.draws, 1);
    EXPECT_EQ(m_target.calls, (std::vector<std::string>{"mouse 4"}));
}

TEST_F(MainLoopTest, FocusLossMutes) {
    SDL_Event focus{};
    focus.type = SDL_WINDOWEVENT;
    focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    Push(focus);
    focus.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
    Push(focus);
    m_target.quitAfterFrames = 1;
    Run();
    EXPECT_EQ(m_target.calls, (std::vector<std::string>{"mute", "unmute"}));
}

// A handler that runs longer than the repeat delay while the user lets go of the key: the
// release arrives during the handler and must be read before the key could repeat.
TEST_F(MainLoopTest, KeyReleasedDuringASlowHandlerIsNotRepeated) {
    struct Case {
        const char* name;
        SDL_Keycode key;
        const char* text;
        bool slowFocusEvent;
        std::vector<std::string> calls;
    };
    const std::vector<Case> cases = {
        {"the key's own handler", SDLK_RETURN, nullptr, false, {"key 13 13 0", "key 0 10013 0"}},
        {"a later event's handler", SDLK_m, "m", true,
         {"key 109 109 0", "unmute", "key 0 10109 0"}},
    };
    for (const Case& c : cases) {
        m_target.calls.clear();
        m_target.draws = 0;
        PushKey(SDL_KEYDOWN, c.key, 0, c.text);
        const SDL_Keycode key = c.key;
        auto slow = [this, key] {
            SDL_Delay(700);
            PushKey(SDL_KEYUP, key, 0);
        };
        if (c.slowFocusEvent) {
            SDL_Event focus{};
            focus.type = SDL_WINDOWEVENT;
            focus.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
            Push(focus);
            m_target.slowMuteHandler = slow;
        } else {
            m_target.slowKeyHandler = slow;
        }
        // The release is read by the second frame at the latest.
        m_target.quitAfterFrames = 2;
        Run();
        EXPECT_EQ(m_target.calls, c.calls) << c.name;
    }
}
