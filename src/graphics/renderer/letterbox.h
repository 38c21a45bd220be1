#pragma once

#include "graphics/renderer/render_geometry.h"

// Pure geometry of the OpenGL renderer, apart from any drawing.

// The smallest of 4, 8, 16, ... that is not below the value.
int NextPowerOfTwo(int value);

// The largest rectangle of the render size's shape inside the surface, centred with
// integer division; y counts from the top. Empty when a size is not positive.
TRect ComputeLetterbox(TRenderSize surface, TRenderSize render);

// Where a movie frame is drawn inside the render size.
struct TMovieLayout {
    float x0 = 0.0f;
    float y0 = 0.0f;
    float x1 = 0.0f;
    float y1 = 0.0f;
};

// With `fit` the movie fills the render size keeping its shape, else it is centred at its
// own size. Its shape is that of its pixels shown as they are meant to be: `pixelAspect` is a
// pixel's width over its height (a 720 x 480 movie of pixels 32:27 wide is 16:9).
TMovieLayout ComputeMovieLayout(int movieWidth, int movieHeight, double pixelAspect,
                                TRenderSize render, bool fit);
