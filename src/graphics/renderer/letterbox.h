#pragma once

#include "graphics/renderer/render_geometry.h"

// Pure geometry of the OpenGL renderer, apart from any drawing.

// The smallest of 4, 8, 16, ... that is not below the value.
int NextPowerOfTwo(int value);

// The largest rectangle of the render size's shape inside the surface, centred with
// integer division; y counts from the top. Empty when a size is not positive.
TRect ComputeLetterbox(TRenderSize surface, TRenderSize render);

// Where a movie frame is drawn inside the render size and how much of its square texture
// it fills.
struct TMovieLayout {
    int textureSize = 0;
    float x0 = 0.0f;
    float y0 = 0.0f;
    float x1 = 0.0f;
    float y1 = 0.0f;
    float u = 0.0f;
    float v = 0.0f;
};

// With `fit` the movie fills the render size keeping its shape, else it is centred at its
// own size; the texture is the power of two of the larger side, at most maxTextureSize.
TMovieLayout ComputeMovieLayout(int movieWidth, int movieHeight, TRenderSize render, bool fit,
                                int maxTextureSize);
