/*
 * Tracks the current paint control and converts between screen and area coordinates under a scroll
 * position. The position is kept twice, exactly and truncated to ints, and each setter here writes
 * both so that they agree. Clamping reads the scroll limits and the view size, so these must be
 * set before SetScrollX or SetScrollY.
 */
#include "graphics/paint/paint_control.h"

#include <algorithm>
#include <cstdint>

#include "base/saturated_int.h"

namespace {

TPaintControl* s_current = nullptr;

// One axis of SetScrollX and SetScrollY: the far edge first, then the near edge wins. In
// doubles, which hold every sum of the ints exactly.
double ClampScroll(double position, int limitStart, int limitLength, int view) {
    const double end = double(limitStart) + limitLength;
    // With limits from 0 to 800 and a view of 300, position 600 becomes 500. The -1 also snaps a
    // position less than one unit short of the far edge, such as 499.5, onto it.
    if (end - 1 < view + position) position = end - view;
    return std::max(double(limitStart), position);
}

}  // namespace

TPaintControl::~TPaintControl() {
    // Another control may have become current since; it must stay so.
    if (s_current == this) s_current = nullptr;
}

TPaintControl* TPaintControl::Current() { return s_current; }

void TPaintControl::MakeCurrent() { s_current = this; }

// Opens the limits to the whole area but leaves the scroll position unclamped.
void TPaintControl::SetAreaSize(int width, int height) {
    m_areaSize = {width, height};
    m_scrollLimits = {0, 0, width, height};
}

void TPaintControl::SetScrollX(double x) {
    m_scrollExact.x = ClampScroll(x, m_scrollLimits.x, m_scrollLimits.width, m_viewSize.width);
    m_scroll.x = TruncateToInt32(m_scrollExact.x);
}

void TPaintControl::SetScrollY(double y) {
    m_scrollExact.y = ClampScroll(y, m_scrollLimits.y, m_scrollLimits.height, m_viewSize.height);
    m_scroll.y = TruncateToInt32(m_scrollExact.y);
}

void TPaintControl::SetScrollPosition(TPoint position) {
    m_scroll = position;
    m_scrollExact = {double(position.x), double(position.y)};
}

void TPaintControl::SetScrollPositionExact(TRenderPointF position) {
    m_scrollExact = position;
    m_scroll = {TruncateToInt32(position.x), TruncateToInt32(position.y)};
}

// Summed in 64 bits, so that extreme ints saturate instead of overflowing. Screen x 250 with
// scroll 100 and origin 50 gives 300.
TPoint TPaintControl::ScreenToArea(TPoint screen) const {
    return {SaturateToInt32(int64_t{screen.x} + m_scroll.x - m_origin.x),
            SaturateToInt32(int64_t{screen.y} + m_scroll.y - m_origin.y)};
}

void TPaintControl::ResetArea(int width, int height) {
    m_scroll = {};
    m_scrollExact = {};
    m_origin = {};
    SetAreaSize(width, height);
    m_viewSize = {width, height};
}

void TPaintControl::SetScrollArea(const TRect& limits, int width, int height) {
    m_areaSize = {width, height};
    auto inside = [](int64_t value, int size) { return value >= 0 && value <= size; };
    m_scrollLimits.x = inside(limits.x, width) ? limits.x : 0;
    m_scrollLimits.width =
        inside(int64_t{limits.x} + limits.width - 1, width) ? limits.width : width;
    m_scrollLimits.y = inside(limits.y, height) ? limits.y : 0;
    m_scrollLimits.height =
        inside(int64_t{limits.y} + limits.height - 1, height) ? limits.height : height;
    // Clamps from the exact position, so a fraction of a scroll step is not lost.
    SetScrollX(m_scrollExact.x);
    SetScrollY(m_scrollExact.y);
}
