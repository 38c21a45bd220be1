#include <algorithm>

#include "app/game_control/game_control.h"
#include "base/log.h"
#include "base/saturated_int.h"
#include "model/core/value_kind.h"
#include "model/game/quorvellan_game.h"
#include "model/schema/game_schema_names.h"

// The view scrolls towards a point an action asked for, follows the scroll character with a
// margin and some hysteresis, and scrolls at the window edges under the mouse. Positions are
// compared with the scroll limits, which need not start at 0.

namespace {

constexpr int32_t kLongPauseMs = 500;
// Farther than any scene reaches, yet within int range once added to a scroll position.
constexpr float kJumpStep = 1.0e9f;

enum TFollowState : int {
    eFollowNone = 0,
    eFollowLeft = 1,
    eFollowRight = 2,
    eFollowUp = 3,
    eFollowDown = 4,
};

bool Within(int value, int low, int high) { return value >= low && value <= high; }

// What one call reads at its start: the scroll position, the view and the limits.
struct TScrollFrame {
    double x = 0, y = 0;
    int viewWidth = 0, viewHeight = 0;
    TRect limits;
    int64_t Right() const { return int64_t{limits.x} + limits.width; }
    int64_t Bottom() const { return int64_t{limits.y} + limits.height; }
    bool CanScrollRight() const { return Right() > x + viewWidth; }
    bool CanScrollLeft() const { return x > limits.x; }
    bool CanScrollDown() const { return Bottom() > y + viewHeight; }
    bool CanScrollUp() const { return y > limits.y; }
};

TScrollFrame ReadFrame(const TPaintControl& view) {
    const TRenderPointF exact = view.GetScrollPositionExact();
    const TRenderSize size = view.GetViewSize();
    return {exact.x, exact.y, size.width, size.height, view.GetScrollLimits()};
}

// The character's picture, or its feet when it shows none.
TRect ImageRect(const TGCharacter& character) {
    const TRect rect = character.GetImageRect();
    if (rect.width >= 1 && rect.height >= 1) return rect;
    const TPoint position = character.GetPosition();
    return {position.x, position.y, 0, 0};
}

}  // namespace

// A scroll speed of 0 or less moves the view nowhere (a negative one would move it away from
// where it is to go); only a scroll to a point, which would never arrive, jumps there.
float TGameControl::ScrollStep(TStopWatch& watch) {
    if (GetScrollSpeed() <= 0.0f) {
        if (!m_warnedScrollSpeed) {
            LogWarning("The scroll speed (GameScrollSpeed) is %d: the view does not scroll, "
                       "and a scroll to a point jumps there.",
                       int(GetScrollSpeed() * 1000.0f));
            m_warnedScrollSpeed = true;
        }
        return 0.0f;
    }
    const int32_t elapsed = watch.GetElapsed();
    if (elapsed > kLongPauseMs) return 1.0f;
    return float(std::max(elapsed, 0)) * GetScrollSpeed();
}

bool TGameControl::UpdateScrolling() {
    TQuorvellanObject game = GetGame()->GetGameObject();
    const bool scrollTo = game.GetBool(GameScrollTo);
    const bool characterAway =
        !m_currentCharacter || !(m_currentCharacter->GetLink(CharacterScene) == m_scene);
    if ((!scrollTo && (IsMouseAtEdge() || characterAway)) || m_scene.IsMenu() ||
        !m_scrollCharacter || m_scene.IsFaded()) {
        m_scrollWatch.Restart();
        return false;
    }
    const float step = ScrollStep(m_scrollWatch);
    bool partial = false;
    if (scrollTo) {
        partial = ScrollTowardsPoint(GetScrollSpeed() > 0.0f ? step : kJumpStep);
    } else if (game.GetBool(GameScrollCenterCharacter)) {
        partial = FollowScrollCharacter(step);
    }
    game.SetPoint(GameScrollPosition, m_scene.GetScrollPosition(), eWriteQuiet);
    m_scrollWatch.Restart();
    return partial;
}

// One axis: a step towards the target, or the target itself when the step would pass it.
bool TGameControl::ScrollTowardsPoint(float step) {
    TQuorvellanObject game = GetGame()->GetGameObject();
    const TScrollFrame s = ReadFrame(m_scene);
    const TPoint target = game.GetPoint(GameScrollToPoint);
    bool partial = false;
    if (s.CanScrollRight() && target.x > s.x) {
        const float x = float(s.x) + step;
        if (TruncateToInt32(x) > target.x) {
            m_scene.SetScrollX(target.x);
        } else {
            m_scene.SetScrollX(x);
            partial = true;
        }
    } else if (s.CanScrollLeft() && target.x < s.x) {
        const float x = float(s.x) - step;
        if (TruncateToInt32(x) < target.x) {
            m_scene.SetScrollX(target.x);
        } else {
            m_scene.SetScrollX(x);
            partial = true;
        }
    }
    if (s.CanScrollDown() && target.y > s.y) {
        const float y = float(s.y) + step;
        if (TruncateToInt32(y) > target.y) {
            m_scene.SetScrollY(target.y);
        } else {
            m_scene.SetScrollY(y);
            partial = true;
        }
    } else if (s.CanScrollUp() && target.y < s.y) {
        const float y = float(s.y) - step;
        if (TruncateToInt32(y) < target.y) {
            m_scene.SetScrollY(target.y);
        } else {
            m_scene.SetScrollY(y);
            partial = true;
        }
    }
    if (!partial) EndScrollToPoint();
    return partial;
}

void TGameControl::EndScrollToPoint() {
    GetGame()->GetGameObject().SetBool(GameScrollTo, false, eWriteQuiet);
    m_scene.SetScrollable(m_scene.GetBool(SceneScrollOnEdges));
}

// Following starts when the character comes within the margin of an edge while walking
// towards it (or standing), and ends when it is back in the middle of the view, at the end of
// the scene, or walks the other way.
bool TGameControl::FollowScrollCharacter(float step) {
    TQuorvellanObject game = GetGame()->GetGameObject();
    const TScrollFrame s = ReadFrame(m_scene);
    const TRect r = ImageRect(*m_scrollCharacter);
    const int d = m_scrollCharacter->GetInt(CharacterDirection);
    const bool busy = m_scrollCharacter->IsBusy();
    const int hm = game.GetInt(GameHorizontalScrollDistance);
    const int vm = game.GetInt(GameVerticalScrollDistance);
    int horizontal = game.GetInt(GameScrollDirectionHorizontal);
    int vertical = game.GetInt(GameScrollDirectionVertical);

    if (horizontal == eFollowNone) {
        if (s.CanScrollRight() && int64_t{r.x} + r.width + hm - 1 - s.x > s.viewWidth &&
            (!Within(d, 91, 269) || !busy)) {
            horizontal = eFollowRight;
        } else if (s.CanScrollLeft() && int64_t{r.x} - hm - s.x < 0 &&
                   (Within(d, 90, 270) || !busy)) {
            horizontal = eFollowLeft;
        }
    } else if (horizontal == eFollowRight && Within(d, 91, 269) && busy) {
        horizontal = eFollowNone;
    } else if (horizontal == eFollowLeft && !Within(d, 90, 270) && busy) {
        horizontal = eFollowNone;
    }
    if (vertical == eFollowNone) {
        if (s.CanScrollUp() && int64_t{r.y} - vm - s.y < 0 && (d <= 180 || !busy)) {
            vertical = eFollowUp;
        } else if (s.CanScrollDown() && int64_t{r.y} + r.height + vm - 1 - s.y > s.viewHeight &&
                   (d >= 180 || !busy)) {
            vertical = eFollowDown;
        }
    } else if (vertical == eFollowUp && Within(d, 181, 359) && busy) {
        vertical = eFollowNone;
    } else if (vertical == eFollowDown && Within(d, 1, 179) && busy) {
        vertical = eFollowNone;
    }

    bool partial = false;
    const TPoint p = m_scrollCharacter->GetPosition();
    const int halfWidth = s.viewWidth >> 1;
    const int halfHeight = s.viewHeight >> 1;
    if (horizontal == eFollowLeft) {
        if (s.CanScrollLeft() && (int64_t{p.x} - halfWidth) - s.x < 0) {
            m_scene.SetScrollX(float(s.x) - step);
            partial = true;
        } else {
            horizontal = eFollowNone;
        }
    } else if (horizontal == eFollowRight) {
        if (s.CanScrollRight() && (int64_t{p.x} + halfWidth) - s.x > s.viewWidth) {
            m_scene.SetScrollX(float(s.x) + step);
            partial = true;
        } else {
            horizontal = eFollowNone;
        }
    }
    const int64_t c = (2 * int64_t{r.y} + r.height - 1) >> 1;
    if (vertical == eFollowUp) {
        if (s.CanScrollUp() && (c - halfHeight) - s.y < 0) {
            m_scene.SetScrollY(float(s.y) - step);
            partial = true;
        } else {
            vertical = eFollowNone;
        }
    } else if (vertical == eFollowDown) {
        if (s.CanScrollDown() && (c + halfHeight) - s.y > s.viewHeight) {
            m_scene.SetScrollY(float(s.y) + step);
            partial = true;
        } else {
            vertical = eFollowNone;
        }
    }
    game.SetInt(GameScrollDirectionHorizontal, horizontal, eWriteQuiet);
    game.SetInt(GameScrollDirectionVertical, vertical, eWriteQuiet);
    return partial;
}

void TGameControl::CenterScrollCharacter(const TQuorvellanObject& character) {
    TQuorvellanObject game = GetGame()->GetGameObject();
    if (m_scene.IsMenu() || !m_scrollCharacter ||
        !(character == game.GetLink(GameScrollCharacter)) ||
        !game.GetBool(GameScrollCenterCharacter) ||
        !(m_scrollCharacter->GetLink(CharacterScene) == m_scene)) {
        return;
    }
    const TScrollFrame s = ReadFrame(m_scene);
    const TRect r = ImageRect(*m_scrollCharacter);
    const int hm = game.GetInt(GameHorizontalScrollDistance);
    const int vm = game.GetInt(GameVerticalScrollDistance);
    if (s.CanScrollRight() && int64_t{r.x} + r.width + hm - 1 - s.x > s.viewWidth) {
        game.SetInt(GameScrollDirectionHorizontal, eFollowRight, eWriteQuiet);
    } else if (s.CanScrollLeft() && int64_t{r.x} - hm - s.x < 0) {
        game.SetInt(GameScrollDirectionHorizontal, eFollowLeft, eWriteQuiet);
    }
    if (s.CanScrollUp() && int64_t{r.y} - vm - s.y < 0) {
        game.SetInt(GameScrollDirectionVertical, eFollowUp, eWriteQuiet);
    } else if (s.CanScrollDown() && int64_t{r.y} + r.height + vm - 1 - s.y > s.viewHeight) {
        game.SetInt(GameScrollDirectionVertical, eFollowDown, eWriteQuiet);
    }
}

void TGameControl::CenterOnCurrentCharacter() {
    if (!m_currentCharacter || !(m_currentCharacter->GetLink(CharacterScene) == m_scene)) return;
    const TPoint p = m_currentCharacter->GetPosition();
    if (p == TPoint{-1, -1}) return;
    const TRenderSize view = m_scene.GetViewSize();
    const TRect r = m_currentCharacter->GetImageRect();
    m_scene.SetScrollX(double(p.x) - (view.width >> 1));
    if (r.width <= 0 || r.height <= 0) {
        m_scene.SetScrollY(double(p.y) - (view.height >> 1));
    } else {
        m_scene.SetScrollY(double(r.y) + (r.height >> 1) - (view.height >> 1));
    }
    TQuorvellanObject game = GetGame()->GetGameObject();
    game.SetInt(GameScrollDirectionHorizontal, eFollowNone, eWriteQuiet);
    game.SetInt(GameScrollDirectionVertical, eFollowNone, eWriteQuiet);
    game.SetPoint(GameScrollPosition, m_scene.GetScrollPosition(), eWriteQuiet);
}

// Only while a scroll runs: a skipped cutscene that scrolled nowhere keeps its view. The end
// is an arrival, edge scrolling included.
void TGameControl::ScrollToPointNow() {
    TQuorvellanObject game = GetGame()->GetGameObject();
    if (!game.GetBool(GameScrollTo)) return;
    const TPoint target = game.GetPoint(GameScrollToPoint);
    m_scene.SetScrollX(target.x);
    m_scene.SetScrollY(target.y);
    game.SetPoint(GameScrollPosition, m_scene.GetScrollPosition(), eWriteQuiet);
    if (game.GetBool(GameScrollCenterCharacter)) CenterOnCurrentCharacter();
    EndScrollToPoint();
}

void TGameControl::StopEdgeScrolling() { m_scene.SetScrollable(false); }

// A pointer the player has not seen yet is at no edge: a game started on a savegame would
// otherwise scroll its view towards the default position's corner until the pointer moves.
void TGameControl::ScrollAtEdges() {
    if (IsQuitRequested()) return;
    bool atEdge = false;
    if (m_scene.IsScrollable() && IsMousePositionKnown()) {
        TQuorvellanObject game = GetGame()->GetGameObject();
        const int mh = game.GetInt(GameCursorHorizontalScrollDistance);
        const int mv = game.GetInt(GameCursorVerticalScrollDistance);
        int gw = 0, gh = 0, x = 0, y = 0;
        GetGameSize(gw, gh);
        GetMousePosition(x, y);
        atEdge = x <= mh || x >= int64_t{gw} - mh || y <= mv || y >= int64_t{gh} - mv;
        const float step = ScrollStep(m_edgeScrollWatch);
        const TScrollFrame s = ReadFrame(m_scene);
        if (x >= int64_t{gw} - mh && s.Right() > gw + s.x)
            m_scene.SetScrollX(float(s.x) + step);
        if (x <= mh && s.CanScrollLeft()) m_scene.SetScrollX(float(s.x) - step);
        if (y >= int64_t{gh} - mv && s.Bottom() > gh + s.y)
            m_scene.SetScrollY(float(s.y) + step);
        if (y <= mv && s.CanScrollUp()) m_scene.SetScrollY(float(s.y) - step);
    }
    SetMouseAtEdge(atEdge);
    m_edgeScrollWatch.Restart();
}
