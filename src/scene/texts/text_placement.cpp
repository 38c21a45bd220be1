#include "scene/texts/text_placement.h"

// Halvings shift, as the game's layouts were made with; the clamps keep one pixel more off
// the right and bottom edges than they need to, as those layouts expect.
TPoint PlaceTextAboveSpeaker(const TRect& s, int width, int height, const TRect& a) {
    int x = 0;
    int y = 0;
    if (s.y - height >= 0) {
        y = s.y - height;
        x = s.x + (s.width >> 1) - (width >> 1);
    } else {
        y = s.y;
        const int roomRight = a.x + a.width - s.x - s.width;
        const int roomLeft = s.x - a.x;
        x = roomRight < roomLeft ? s.x - width : s.x + s.width - 1;
    }
    if (x < a.x) {
        x = a.x;
    } else if (x + width - 1 > a.x + a.width - 1) {
        x = a.x + a.width - width - 1;
    }
    if (y < a.y) {
        y = a.y;
    } else if (y + height - 1 > a.y + a.height - 1) {
        y = a.y + a.height - height - 1;
    }
    return {x + (width >> 1), y};
}
