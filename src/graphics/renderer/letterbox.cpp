/*
 * Fits a rectangle into another by comparing their shapes, and rounds sizes up to powers of two.
 * The functions share no state and do not call each other. Both layouts find the limiting side,
 * give it the full length, scale the other to match and centre the result.
 */
#include "graphics/renderer/letterbox.h"

#include <cmath>

int NextPowerOfTwo(int value) {
    // Values up to 4, negative ones included, give 4, and 5 gives 8. The cap at 2^30 keeps the
    // shift within int.
    int power = 4;
    while (power < value && power < (1 << 30)) power <<= 1;
    return power;
}

TRect ComputeLetterbox(TRenderSize surface, TRenderSize render) {
    if (surface.width <= 0 || surface.height <= 0 || render.width <= 0 || render.height <= 0) {
        return {};
    }
    const float renderWidth = float(render.width);
    const float renderHeight = float(render.height);
    const float surfaceWidth = float(surface.width);
    const float surfaceHeight = float(surface.height);
    TRect box;
    // A render size relatively taller than the surface is limited by height: 1024 x 768 on 1920 x
    // 1080 becomes 1440 x 1080 at x 240.
    if (renderHeight / renderWidth > surfaceHeight / surfaceWidth) {
        box.height = surface.height;
        box.width = int(renderWidth * (surfaceHeight / renderHeight));
    } else {
        box.width = surface.width;
        box.height = int(renderHeight * (surfaceWidth / renderWidth));
    }
    box.x = (surface.width - box.width) / 2;
    box.y = (surface.height - box.height) / 2;
    return box;
}

TMovieLayout ComputeMovieLayout(int movieWidth, int movieHeight, double pixelAspect,
                                TRenderSize render, bool fit) {
    TMovieLayout layout;
    const float width = float(render.width);
    const float height = float(render.height);
    const float shownWidth = float(double(movieWidth) * pixelAspect);
    if (fit) {
        // Full width is tried first: 1280 x 720 with square pixels in 1024 x 768 becomes 576 high,
        // from y 96 to 672.
        const float fittedHeight = width / shownWidth * float(movieHeight);
        if (fittedHeight <= height) {
            layout.x0 = 0.0f;
            layout.x1 = width;
            layout.y0 = (height - fittedHeight) / 2.0f;
            layout.y1 = height - layout.y0;
        } else {
            const float fittedWidth = height / float(movieHeight) * shownWidth;
            layout.y0 = 0.0f;
            layout.y1 = height;
            layout.x0 = (width - fittedWidth) / 2.0f;
            layout.x1 = width - layout.x0;
        }
    } else {
        // Rounding and halving in integers keeps the edges on whole pixels: a shown width of
        // 853.33 in 1024 runs from 86 to 939.
        const int pixels = int(std::lround(shownWidth));
        layout.x0 = float((render.width >> 1) - (pixels >> 1));
        layout.x1 = layout.x0 + float(pixels);
        layout.y0 = float((render.height >> 1) - (movieHeight >> 1));
        layout.y1 = layout.y0 + float(movieHeight);
    }
    return layout;
}
