/*
 * Builds the circle transitions' mask in memory, deciding each pixel's alpha by its squared
 * distance from the centre.
 */
#include "graphics/transitions/circle_mask.h"

std::vector<uint8_t> MakeCircleMask() {
    std::vector<uint8_t> pixels(size_t(kCircleMaskSize) * kCircleMaskSize * 4, 0);
    uint8_t* pixel = pixels.data();
    for (int y = 127; y >= -128; --y) {
        for (int x = 127; x >= -128; --x, pixel += 4) {
            // The limit is 127 squared less 1, so (126, 0) is clear and (127, 0) opaque; the
            // outermost pixels are all opaque.
            pixel[3] = x * x + y * y > 16128 ? 255 : 0;
        }
    }
    return pixels;
}
