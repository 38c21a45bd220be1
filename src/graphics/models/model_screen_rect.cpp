/*
 * Scales a box given in fractions of a picture to pixels of an area, adds the margins and lets
 * each side fall back to the area's separately.
 */
#include "graphics/models/model_screen_rect.h"

#include <algorithm>
#include <cstdint>

namespace {

constexpr int kSideMargin = 25;
constexpr int kTopMargin = 50;
constexpr int kBottomMargin = 25;
constexpr int kMaxSide = 1024;

// One side of the rectangle: kept when it lies inside [start, start + length] and is not
// longer than the model's picture, else the area's.
void FitSide(int& at, int& length, int start, int areaLength) {
    // 64 bits, so that the sum cannot overflow.
    const int64_t end = int64_t(at) + length;
    if (at < start || at > start + areaLength || length > kMaxSide ||
        end > int64_t(start) + areaLength) {
        at = start;
        length = areaLength;
    }
}

}  // namespace

// The box starts inside out, so the first point in [0, 1] sets all four bounds.
void TProjectedBox::Add(float x, float y) {
    minX = std::min(minX, x);
    maxX = std::max(maxX, x);
    minY = std::min(minY, y);
    maxY = std::max(maxY, y);
}

TRect GetModelScreenRect(const TProjectedBox& box, const TRect& area) {
    const float dx = box.maxX - box.minX;
    const float e = box.originX;
    TRect r;
    // Placed from the origin, not minX: with dx and e 0.5 in an area 800 wide at 0, x is 200 - 25
    // = 175 and the width 400 + 50 = 450.
    r.x = int(float(e - dx * e) * float(area.width)) + area.x - kSideMargin;
    r.width = int(dx * float(area.width) + 0.5f) + 2 * kSideMargin;
    r.y = int(float(area.height) * box.minY) + area.y - kTopMargin;
    r.height = int(float(area.height) * (box.maxY - box.minY) + 0.5f) + kTopMargin + kBottomMargin;
    FitSide(r.x, r.width, area.x, area.width);
    FitSide(r.y, r.height, area.y, area.height);
    return r;
}
