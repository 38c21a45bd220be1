/*
 * Draws a picture relative to the current paint control, tests points against its hit mask, and
 * gives it graphics that come from no file. The draw methods first load the graphics on demand and
 * do nothing if there are none afterwards. Whole pictures and parts go through a shared
 * calculation that places, scrolls and clips them, while drawing to a given rectangle skips that
 * step.
 */
#include <algorithm>
#include <cstdint>

#include "base/saturated_int.h"
#include "graphics/paint/paint_control.h"
#include "graphics/pictures/picture_io.h"
#include "graphics/renderer/graphics_interface.h"

namespace {

// The far edges are computed in 64 bits because position plus size may exceed an int. Rectangles
// that only touch, such as 0 to 10 and 10 to 20, give an empty result.
TRect Intersection(const TRect& a, const TRect& b) {
    const int64_t x0 = std::max(a.x, b.x);
    const int64_t y0 = std::max(a.y, b.y);
    const int64_t x1 = std::min(int64_t{a.x} + a.width, int64_t{b.x} + b.width);
    const int64_t y1 = std::min(int64_t{a.y} + a.height, int64_t{b.y} + b.height);
    if (x1 <= x0 || y1 <= y0) return {};
    return SaturatedRect(x0, y0, x1 - x0, y1 - y0);
}

}  // namespace

// The placement is in the current paint control's coordinates, where a scroll factor f
// moves the picture by (100 + f) percent of the control's scroll: 0 scrolls with the
// control, -100 stays where it is on the screen. Positions and factors come from the game
// file, so the sums are taken in 64 bits and saturated.
void TPictureIO::GetDrawRects(TRect& source, TRect& destination) {
    const TPaintControl* control = TPaintControl::Current();
    const TPoint origin = control ? control->GetOrigin() : TPoint{};
    const TPoint scroll = control ? control->GetScrollPosition() : TPoint{};
    const TPoint position = GetPosition();
    // With a scroll of 200, a factor of 50 takes 100 off here and the destination takes off
    // another 200, so the picture moves 300. A factor of -100 adds 200 here, which the destination
    // cancels.
    const TRect placement =
        SaturatedRect(int64_t{origin.x} + position.x - int64_t{scroll.x} * m_scrollFactorX / 100,
                      int64_t{origin.y} + position.y - int64_t{scroll.y} * m_scrollFactorY / 100,
                      GetScaledWidth(), GetScaledHeight());
    // Stored before clipping, so it holds the full placement even when nothing is visible. The
    // scroll position is not yet taken off.
    m_lastDrawRect = placement;
    const TRect visible =
        control ? SaturatedRect(int64_t{origin.x} + scroll.x, int64_t{origin.y} + scroll.y,
                                control->GetViewSize().width, control->GetViewSize().height)
                : placement;
    const TRect shown = Intersection(placement, visible);
    const int scale = GetScale();
    // Besides skipping hidden pictures, this keeps a zero scale from reaching the divisions below.
    if (shown.width == 0 || scale <= 0) {
        source = {};
        destination = {};
        return;
    }
    // The cuts turn clipped screen lengths back into picture pixels; right and bottom cuts are
    // zero or negative. A picture 100 wide at scale 200, placed at -40 in a view from 0 to 100,
    // has a left cut of 20 and a right cut of -30. The source is then 50 wide from 20 and fills
    // 100 on screen.
    const int64_t cutLeft = (int64_t{shown.x} - placement.x) * 100 / scale;
    const int64_t cutTop = (int64_t{shown.y} - placement.y) * 100 / scale;
    const int64_t cutRight =
        ((int64_t{shown.x} + shown.width) - (int64_t{placement.x} + placement.width)) * 100 / scale;
    const int64_t cutBottom =
        ((int64_t{shown.y} + shown.height) - (int64_t{placement.y} + placement.height)) * 100 /
        scale;
    source = SaturatedRect(cutLeft, cutTop, GetWidth() - cutLeft + cutRight,
                           GetHeight() - cutTop + cutBottom);
    destination = SaturatedRect(int64_t{shown.x} - scroll.x, int64_t{shown.y} - scroll.y,
                                shown.width, shown.height);
}

void TPictureIO::Draw(float alpha, int colour) {
    // The result shows in m_graphics. A failed load is remembered, so later draws do not decode
    // the file again.
    EnsureLoaded(false);
    if (!m_graphics) return;
    TRect source, destination;
    GetDrawRects(source, destination);
    TGraphicsInterface::Instance()->DrawGraphics(m_graphics.Get(), source, destination, alpha,
                                                 colour);
}

// Font glyphs: the placement takes the part's size, and the source starts at the part.
void TPictureIO::DrawPart(const TRect& part, float alpha, int colour) {
    EnsureLoaded(false);
    if (!m_graphics) return;
    const TRect whole = GetRect();
    // GetDrawRects works from the picture's own rectangle, so the part stands in for it during the
    // calculation and the whole one is put back afterwards.
    SetRect(part);
    TRect source, destination;
    GetDrawRects(source, destination);
    SetRect(whole);
    // The source so far counts from the part's corner: a part at 32 with 5 columns cut off starts
    // at 37 in the whole picture.
    source.x += part.x;
    source.y += part.y;
    TGraphicsInterface::Instance()->DrawGraphics(m_graphics.Get(), source, destination, alpha,
                                                 colour);
}

// Stretches the whole picture over the destination as given, without scroll, clipping or an update
// of the last draw rectangle.
void TPictureIO::DrawToRect(const TRect& destination, float alpha, int colour) {
    EnsureLoaded(false);
    if (!m_graphics) return;
    TGraphicsInterface::Instance()->DrawGraphics(
        m_graphics.Get(), {0, 0, GetWidth(), GetHeight()}, destination, alpha, colour);
}

bool TPictureIO::HitTest(TPoint point) const {
    // Tested before the bounds, so without a mask even outside points give false.
    if (!m_graphics || !m_graphics->HitMask()) return false;
    if (point.x < 0 || point.y < 0 || point.x >= m_graphics->Width() ||
        point.y >= m_graphics->Height()) {
        return true;
    }
    // Each mask bit covers 4 by 4 pixels, lowest bit leftmost. Point (45, 9) is cell (11, 2): byte
    // 1 of mask row 2, bit 3. A set bit means transparent.
    const int cx = point.x >> 2;
    const int cy = point.y >> 2;
    const size_t byte = size_t(cy) * m_graphics->HitMaskRowBytes() + (cx >> 3);
    const uint8_t cell = m_graphics->HitMask()[byte];
    return (cell >> (cx & 7)) & 1;
}

int64_t TPictureIO::CreateRenderTarget(int width, int height, bool mipmaps) {
    TGraphicsInterface* renderer = TGraphicsInterface::Instance();
    if (!renderer) return -1;
    std::unique_ptr<TSpriteGraphics> made;
    // No pixels are passed, and the last argument asks for a texture of its own. Success is judged
    // by whether graphics were made.
    renderer->CreateGraphics(made, nullptr, width, height, 4, width * 4, true);
    if (!made) return -1;
    SetSize(width, height);
    TSpriteGraphicsRef graphics(*renderer, std::move(made));
    const int64_t texture = renderer->GetTextureId(graphics.Get());
    if (texture >= 0) {
        if (mipmaps) renderer->BindTextureWithMipmaps(texture);
        renderer->AllocateTextureStorage(width, height, texture);
    }
    if (NeedsHitMask() && HasPixels()) AddHitMask(*graphics);
    // Taken even when the texture name is negative. Unlike MakeGraphics, nothing is entered into
    // the sprite cache, so no other picture finds this target by key.
    TakeGraphics(std::move(graphics));
    return texture;
}

void TPictureIO::ShareGraphicsOf(const TPictureIO& other) {
    SetSize(other.GetWidth(), other.GetHeight());
    // If the other picture has no graphics, this one loses those it had.
    TakeGraphics(other.m_graphics ? other.m_graphics.Share() : TSpriteGraphicsRef());
}
