#pragma once

#include <cstdint>
#include <optional>

#include "app/shell/main_loop_target.h"
#include "base/geometry.h"

// The main loop's input state, free of SDL: window events go in with the time they were
// seen, and mouse codes and key calls come out on the target. One button code waits for
// the next frame with the mouse position of its event; a later button event in the same
// drain of the queue replaces it.
class TInputTranslator {
public:
    static constexpr int64_t kDoubleClickMs = 450;
    // Two releases farther apart than this (in window pixels, on either axis) are two clicks,
    // however quick: SDL's own double-click radius.
    static constexpr int kDoubleClickRadius = 32;
    static constexpr int64_t kRepeatDelayMs = 500;
    static constexpr int64_t kRepeatIntervalMs = 50;

    TInputTranslator(TMainLoopTarget& target, int64_t nowMs);

    void SetViewport(const TRect& viewport, int gameWidth, int gameHeight);
    void SetLongPressTime(int milliseconds) { m_longPressMs = milliseconds; }

    // Returns where to put the system cursor when the position had to be clamped into the
    // game's area.
    std::optional<TPoint> OnMouseMotion(int windowX, int windowY);
    void OnButtonDown(int button, int64_t nowMs);
    void OnButtonUp(int button, int64_t nowMs);

    // The repeat delay runs from when the game has taken the key: a key whose handler ran
    // longer than the delay (a scene change, a save) is not repeated as it returns.
    void OnKeyDown(int character, int symbol, int modifiers);
    void OnKeyUp(int character, int symbol, int modifiers);
    // Whether the held key is due to repeat; the loop reads every pending event first, so
    // a key released meanwhile does not repeat.
    bool IsRepeatDue(int64_t nowMs) const;
    // Repeats the held key after the repeat delay, once per interval.
    void RepeatHeldKey(int64_t nowMs);

    void OnInputFocus(bool gained);
    bool HasInputFocus() const { return m_inputFocus; }

    // The input half of one frame: hover, long press, then the pending click. A pending
    // click is dispatched where its button event happened, and the hover is evaluated there
    // first, so a late frame cannot move a click onto what the mouse reached since.
    void RunFrameInput(int64_t nowMs);

    // Milliseconds to sleep after a frame that took the given time.
    int SleepAfterFrame(int64_t frameMs) const;

    TPoint MousePosition() const { return m_mouse; }

private:
    struct THeldKey {
        int character;
        int symbol;
        int modifiers;
        int64_t nextRepeatMs;
    };

    TMainLoopTarget& m_target;
    TRect m_viewport;
    int m_gameWidth = 0;
    int m_gameHeight = 0;
    int m_longPressMs = 0;
    void SetPending(int code);

    TPoint m_mouse;
    bool m_mouseSeen = false;
    TPoint m_windowMouse;
    int m_pending = eMouseNone;
    TPoint m_pendingAt;
    TPoint m_lastReleaseAt;
    bool m_leftHeld = false;
    int64_t m_pressStartMs;
    int64_t m_lastReleaseMs;
    bool m_inputFocus = true;
    std::optional<THeldKey> m_heldKey;
};
