#pragma once

#include "graphics/renderer/render_geometry.h"

// Base of everything that paints a region of the screen in its own coordinates: the
// region's origin on the screen, the area it shows with the part the view may scroll over,
// the view's size and the scroll position. Pictures and texts place themselves relative to
// the current paint control, so a control makes itself current before its children draw.
class TPaintControl {
public:
    TPaintControl() = default;
    virtual ~TPaintControl();
    TPaintControl(const TPaintControl&) = delete;
    TPaintControl& operator=(const TPaintControl&) = delete;

    virtual void Draw() {}

    // The control the drawing pictures and texts belong to; null until one makes itself
    // current, and again once that one is deleted.
    static TPaintControl* Current();
    void MakeCurrent();

    void SetAreaSize(int width, int height);
    TRenderSize GetAreaSize() const { return m_areaSize; }
    TRect GetScrollLimits() const { return m_scrollLimits; }
    void SetViewSize(int width, int height) { m_viewSize = {width, height}; }
    TRenderSize GetViewSize() const { return m_viewSize; }
    TPoint GetOrigin() const { return m_origin; }
    void SetOrigin(int x, int y) { m_origin = {x, y}; }

    // Clamped so that the view stays inside the scroll limits; the left or top edge wins
    // when the view is larger than the limits.
    void SetScrollX(double x);
    void SetScrollY(double y);
    // Unclamped.
    void SetScrollPosition(TPoint position);
    void SetScrollPositionExact(TRenderPointF position);
    // The scroll position truncated toward zero.
    TPoint GetScrollPosition() const { return m_scroll; }
    TRenderPointF GetScrollPositionExact() const { return m_scrollExact; }

    void SetVisible(bool visible) { m_visible = visible; }
    bool IsVisible() const { return m_visible; }
    void SetScrollable(bool scrollable) { m_scrollable = scrollable; }
    bool IsScrollable() const { return m_scrollable; }

    TPoint ScreenToArea(TPoint screen) const;
    // Scroll and origin back to 0; area, limits and view all of that size.
    void ResetArea(int width, int height);
    // A new area size with the limits taken from `limits` where they lie inside the area,
    // else the whole area; the scroll position is clamped again.
    void SetScrollArea(const TRect& limits, int width, int height);

private:
    bool m_visible = true;
    bool m_scrollable = false;
    TRenderPointF m_scrollExact;
    TPoint m_scroll;
    TPoint m_origin;
    TRenderSize m_areaSize;
    TRect m_scrollLimits;
    TRenderSize m_viewSize;
};
