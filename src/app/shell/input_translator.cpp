/*
 * Turns window events into mouse codes and key calls for the target. Keys go out at once, while
 * mouse and button events only record state, from which RunFrameInput sends the codes once a
 * frame. The press time, the held flag and the single pending code link the two halves.
 * SetViewport has to come before the first motion, as positions map to the corner until then.
 */
#include "app/shell/input_translator.h"

#include <algorithm>
#include <cstdlib>

#include "base/clock.h"

namespace {

constexpr int kLeftButton = 1;
constexpr int kRightButton = 3;
constexpr int kReleaseOffset = 10000;
constexpr int kKeypadMinus = 269;
constexpr int kKeypadPlus = 270;

// Zero stands for no character or no known symbol and stays zero; a release of 97 becomes 10097.
int Released(int code) { return code == 0 ? 0 : code + kReleaseOffset; }

// The last valid pixel is size - 1: with a width of 800, 805 becomes 799. The inner max keeps the
// upper bound from falling below 0, which std::clamp does not allow.
int Clamp(int value, int size) { return std::clamp(value, 0, std::max(size - 1, 0)); }

bool Near(TPoint a, TPoint b, int radius) {
    return std::abs(a.x - b.x) <= radius && std::abs(a.y - b.y) <= radius;
}

}  // namespace

TInputTranslator::TInputTranslator(TMainLoopTarget& target, int64_t nowMs)
    : m_target(target), m_pressStartMs(nowMs), m_lastReleaseMs(nowMs) {}

void TInputTranslator::SetViewport(const TRect& viewport, int gameWidth, int gameHeight) {
    m_viewport = viewport;
    m_gameWidth = gameWidth;
    m_gameHeight = gameHeight;
}

std::optional<TPoint> TInputTranslator::OnMouseMotion(int windowX, int windowY) {
    int x = windowX - m_viewport.x;
    int y = windowY - m_viewport.y;
    int clampedX = Clamp(x, m_viewport.width);
    int clampedY = Clamp(y, m_viewport.height);
    std::optional<TPoint> warp;
    m_mouseSeen = true;
    m_windowMouse = TPoint{m_viewport.x + clampedX, m_viewport.y + clampedY};
    if (clampedX != x || clampedY != y) {
        warp = TPoint{m_viewport.x + clampedX, m_viewport.y + clampedY};
    }
    // A viewport without area (a window of size 0) maps everything to the corner.
    if (m_viewport.width > 0 && m_viewport.height > 0) {
        // Scales window pixels to game pixels and cuts off the fraction: 400 in a viewport 1600
        // wide becomes 200 in a game 800 wide. Dividing as double keeps the ratio from becoming 0.
        m_mouse.x = static_cast<int>(double(clampedX) / m_viewport.width * m_gameWidth);
        m_mouse.y = static_cast<int>(double(clampedY) / m_viewport.height * m_gameHeight);
    } else {
        m_mouse = {};
    }
    return warp;
}

void TInputTranslator::SetPending(int code) {
    m_mouseSeen = true;
    m_pending = code;
    m_pendingAt = m_mouse;
}

void TInputTranslator::OnButtonDown(int button, int64_t nowMs) {
    if (button == kLeftButton) {
        m_leftHeld = true;
        m_pressStartMs = nowMs;
        SetPending(eMouseLeftDown);
    } else if (button == kRightButton) {
        SetPending(eMouseRightDown);
    }
}

void TInputTranslator::OnButtonUp(int button, int64_t nowMs) {
    if (button == kRightButton) {
        SetPending(eMouseRightUp);
        return;
    }
    if (button != kLeftButton) return;
    // A release read before the next frame also keeps that frame from sending eMouseLeftHold.
    m_leftHeld = false;
    // A long press returns without touching m_lastReleaseMs, so its release cannot be the first
    // half of a double click.
    if (nowMs - m_pressStartMs >= m_longPressMs) {
        SetPending(eMouseLeftUpAfterHold);
        return;
    }
    const bool twice = nowMs - m_lastReleaseMs < kDoubleClickMs &&
                       Near(m_windowMouse, m_lastReleaseAt, kDoubleClickRadius);
    SetPending(twice ? eMouseDoubleClick : eMouseLeftUp);
    // Also recorded after a double click, so a third quick release at the same place is a double
    // click again.
    m_lastReleaseMs = nowMs;
    m_lastReleaseAt = m_windowMouse;
}

void TInputTranslator::OnKeyDown(int character, int symbol, int modifiers) {
    m_target.OnKey(character, symbol, modifiers);
    const int64_t takenMs = TClock::Current().NowMilliseconds();
    // The newest key replaces the one held before, so one key repeats at a time.
    m_heldKey = THeldKey{character, symbol, modifiers, takenMs + kRepeatDelayMs};
}

void TInputTranslator::OnKeyUp(int character, int symbol, int modifiers) {
    // Letting go of an older key with another symbol does not stop the newer key's repeat.
    if (m_heldKey && m_heldKey->symbol == symbol) m_heldKey.reset();
    // Releases carry no character, except the keypad signs that games bind to zooming.
    if (symbol == kKeypadPlus) character = '+';
    if (symbol == kKeypadMinus) character = '-';
    // The keypad plus goes out as character 10043 and symbol 10270.
    m_target.OnKey(Released(character), Released(symbol), modifiers);
}

bool TInputTranslator::IsRepeatDue(int64_t nowMs) const {
    return m_heldKey && nowMs >= m_heldKey->nextRepeatMs;
}

// With a repeat due at 1000 and a call at 1210, one repeat is sent and the next is due at 1210,
// not at 1050.
void TInputTranslator::RepeatHeldKey(int64_t nowMs) {
    if (!IsRepeatDue(nowMs)) return;
    m_target.OnKey(m_heldKey->character, m_heldKey->symbol, m_heldKey->modifiers);
    // After a stalled frame the key repeats once, not once for every interval missed.
    m_heldKey->nextRepeatMs = std::max(m_heldKey->nextRepeatMs + kRepeatIntervalMs, nowMs);
}

void TInputTranslator::OnInputFocus(bool gained) {
    m_inputFocus = gained;
    // Without the focus the key's release may never arrive, and the key would go on repeating.
    if (!gained) m_heldKey.reset();
    m_target.SetMuted(!gained);
}

// Until the pointer has moved over the window or clicked in it, its position is unknown and
// no hover is reported: a made-up corner would count as an edge and scroll the view.
void TInputTranslator::RunFrameInput(int64_t nowMs) {
    const TPoint at = m_pending != eMouseNone ? m_pendingAt : m_mouse;
    if (m_mouseSeen) m_target.DispatchMouseEvent(eMouseMove, at.x, at.y);
    if (m_leftHeld && nowMs - m_pressStartMs >= m_longPressMs) {
        // Cleared so that one press sends the hold code once.
        m_leftHeld = false;
        m_target.DispatchMouseEvent(eMouseLeftHold, at.x, at.y);
    }
    // Asked after the move and hold codes, so a flag their handlers set can still drop this
    // frame's button code. The flag is cleared even when no code is waiting.
    bool drop = m_target.TakeDropNextClick();
    if (!drop && m_pending != eMouseNone) m_target.DispatchMouseEvent(m_pending, at.x, at.y);
    m_pending = eMouseNone;
}

int TInputTranslator::SleepAfterFrame(int64_t frameMs) const {
    if (!m_inputFocus) return 50;
    // Fills a frame up to 5 ms: after 3 ms it sleeps 2, after 5 or more not at all.
    return static_cast<int>(std::clamp<int64_t>(5 - frameMs, 0, 5));
}
