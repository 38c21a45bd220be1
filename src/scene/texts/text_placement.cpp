#include "scene/texts/text_placement.h"

#include <cstdint>

#include "base/saturated_int.h"

// Halvings shift, as the game's layouts were made with; the clamps keep one pixel more off
// the right and bottom edges than they need to, as those layouts expect. The speaker and the
// area come from the game, so the sums are taken in 64 bits.
TPoint PlaceTextAboveSpeaker(const TRect& s, int width, int height, const TRect& a) {
    int64_t x = 0;
    int64_t y = 0;
    if (int64_t{s.y} - height >= 0) {
        y = int64_t{s.y} - height;
        x = int64_t{s.x} + (s.width >> 1) - (width >> 1);
    } else {
        y = s.y;
        const int64_t roomRight = int64_t{a.x} + a.width - s.x - s.width;
        const int64_t roomLeft = int64_t{s.x} - a.x;
        x = roomRight < roomLeft ? int64_t{s.x} - width : int64_t{s.x} + s.width - 1;
    }
    if (x < a.x) {
        x = a.x;
    } else if (x + width - 1 > int64_t{a.x} + a.width - 1) {
        x = int64_t{a.x} + a.width - width - 1;
    }
    if (y < a.y) {
        y = a.y;
    } else if (y + height - 1 > int64_t{a.y} + a.height - 1) {
        y = int64_t{a.y} + a.height - height - 1;
    }
    return {SaturateToInt32(x + (width >> 1)), SaturateToInt32(y)};
}
