#include "app/shell/main_loop.h"

#include <SDL.h>

#include "app/shell/key_translation.h"
#include "base/clock.h"
#include "base/quit_request.h"
#include "base/text.h"
#include "platform/game_window.h"

namespace {

constexpr int kMinimizedWaitMs = 100;

int64_t NowMs() { return TClock::Current().NowMilliseconds(); }

class TEventPump {
public:
    TEventPump(TInputTranslator& input, TGameWindow& window) : m_input(input), m_window(window) {}

    // A quit request that came as a signal, or while a script ran, ends the loop as the
    // window's close does.
    bool Running() const { return m_running && !QuitRequest::IsRaised(); }
    bool Active() const { return m_active; }

    void Drain() {
        PollAll();
        // One emptying of the queue ends at the point SDL read the system's events; what
        // came while the handlers ran waits behind it. A key released during a long handler
        // must be read before the held key may repeat.
        if (m_input.IsRepeatDue(NowMs())) PollAll();
        m_input.RepeatHeldKey(NowMs());
        if (!Running()) LeaveCloseRequestQueued();
    }

private:
    void PollAll() {
        SDL_Event event;
        while (SDL_PollEvent(&event)) Handle(event);
    }

    // The frame that follows a close request may start a movie (a start action after the
    // intro); the request stays queued so that movie ends at once on it, as the movie the
    // request came in did.
    static void LeaveCloseRequestQueued() {
        SDL_Event quit{};
        quit.type = SDL_QUIT;
        SDL_PushEvent(&quit);
    }

    void Handle(const SDL_Event& event) {
        switch (event.type) {
            case SDL_WINDOWEVENT: HandleWindow(event.window); break;
            case SDL_KEYDOWN: HandleKeyDown(event.key); break;
            case SDL_KEYUP: HandleKeyUp(event.key); break;
            case SDL_MOUSEMOTION: HandleMotion(event.motion); break;
            case SDL_MOUSEBUTTONDOWN: m_input.OnButtonDown(event.button.button, NowMs()); break;
            case SDL_MOUSEBUTTONUP: m_input.OnButtonUp(event.button.button, NowMs()); break;
            case SDL_QUIT: m_running = false; break;
            default: break;
        }
    }

    void HandleWindow(const SDL_WindowEvent& event) {
        switch (event.event) {
            case SDL_WINDOWEVENT_FOCUS_GAINED: m_input.OnInputFocus(true); break;
            case SDL_WINDOWEVENT_FOCUS_LOST: m_input.OnInputFocus(false); break;
            case SDL_WINDOWEVENT_MINIMIZED:
            case SDL_WINDOWEVENT_HIDDEN: m_active = false; break;
            case SDL_WINDOWEVENT_RESTORED:
            case SDL_WINDOWEVENT_SHOWN:
            case SDL_WINDOWEVENT_MAXIMIZED: m_active = true; break;
            default: break;
        }
    }

    // SDL2 sends the character of a key as a separate text event right behind the key. Only
    // that event is the key's: a text event further back belongs to a later key.
    int TakeCharacter(const SDL_KeyboardEvent& key) {
        SDL_Event next;
        if (SDL_PeepEvents(&next, 1, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 1 &&
            next.type == SDL_TEXTINPUT &&
            SDL_PeepEvents(&next, 1, SDL_GETEVENT, SDL_TEXTINPUT, SDL_TEXTINPUT) == 1) {
            std::string_view text = next.text.text;
            size_t offset = 0;
            if (!text.empty()) return static_cast<int>(Text::DecodeCodePoint(text, offset));
        }
        return KeyTranslation::SynthesizedCharacter(key.keysym.sym, key.keysym.mod);
    }

    void HandleKeyDown(const SDL_KeyboardEvent& key) {
        // The system's own repeats are dropped: the translator repeats at its own rate.
        if (key.repeat) return;
        int character = TakeCharacter(key);
        m_input.OnKeyDown(character, KeyTranslation::ToLegacySymbol(key.keysym.sym),
                          KeyTranslation::ToLegacyModifiers(key.keysym.mod));
    }

    void HandleKeyUp(const SDL_KeyboardEvent& key) {
        m_input.OnKeyUp(0, KeyTranslation::ToLegacySymbol(key.keysym.sym),
                        KeyTranslation::ToLegacyModifiers(key.keysym.mod));
    }

    void HandleMotion(const SDL_MouseMotionEvent& motion) {
        if (auto warp = m_input.OnMouseMotion(motion.x, motion.y)) {
            m_window.WarpMouse(warp->x, warp->y);
        }
    }

    TInputTranslator& m_input;
    TGameWindow& m_window;
    bool m_running = true;
    bool m_active = true;
};

}  // namespace

void RunMainLoop(TMainLoopTarget& target, TInputTranslator& input, TGameWindow& window) {
    TEventPump pump(input, window);
    for (;;) {
        pump.Drain();
        if (!pump.Active()) {
            if (!pump.Running()) return;
            // Waits without taking the event, so the one that restores the window is seen;
            // a signal's quit request is no event, and is looked at a few times a second.
            SDL_WaitEventTimeout(nullptr, kMinimizedWaitMs);
            continue;
        }
        int64_t frameStart = NowMs();
        input.RunFrameInput(frameStart);
        target.Update();
        target.DrawFrame();
        if (target.IsQuitRequested()) return;
        if (int sleep = input.SleepAfterFrame(NowMs() - frameStart); sleep > 0) SDL_Delay(sleep);
        if (!pump.Running()) return;
    }
}
