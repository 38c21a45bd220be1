/*
 * Table-driven checks of the pure sizing arithmetic, needing no window: each row pairs inputs with
 * the exact result expected.
 */
#include "graphics/renderer/letterbox.h"

#include <gtest/gtest.h>

#include "graphics/render_printers.h"

// The smaller of the two scales wins: 640x480 in 1920x1080 scales by 2.25 to 1440x1080, leaving
// 480 columns, so x is 240. An odd leftover rounds down (101 gives 50), a height of 1.6 becomes 1,
// and a zero width or height gives an empty rectangle.
TEST(LetterboxTest, RenderSizeIsCentredInsideTheSurface) {
    struct Case {
        TRenderSize surface;
        TRenderSize render;
        TRect viewport;
    } cases[] = {
        {{640, 480}, {640, 480}, {0, 0, 640, 480}},
        {{1920, 1080}, {640, 480}, {240, 0, 1440, 1080}},
        {{1366, 768}, {1024, 768}, {171, 0, 1024, 768}},
        {{1280, 1024}, {800, 600}, {0, 32, 1280, 960}},
        {{400, 200}, {200, 200}, {100, 0, 200, 200}},
        {{200, 300}, {200, 200}, {0, 50, 200, 200}},
        {{201, 100}, {100, 100}, {50, 0, 100, 100}},
        {{100, 201}, {100, 100}, {0, 50, 100, 100}},
        {{320, 240}, {20000, 100}, {0, 119, 320, 1}},
        {{0, 480}, {640, 480}, {}},
        {{640, 480}, {640, 0}, {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ComputeLetterbox(c.surface, c.render), c.viewport)
            << c.surface.width << "x" << c.surface.height << " " << c.render.width << "x"
            << c.render.height;
    }
}

// Exact powers stay as they are; anything below 4 is raised to 4.
TEST(LetterboxTest, NextPowerOfTwoStartsAtFour) {
    const int cases[][2] = {{0, 4}, {1, 4}, {4, 4}, {5, 8}, {255, 256}, {640, 1024}, {1024, 1024}};
    for (const auto& c : cases) EXPECT_EQ(NextPowerOfTwo(c[0]), c[1]) << c[0];
}

// Layouts hold edges, not sizes, within a 640x480 target. Without fit the picture keeps its size
// even when it overflows: 5000 wide starts at 320 - 2500 = -2180. Odd sizes halve downwards, so
// 7x5 starts at 320 - 3 and 240 - 2.
TEST(LetterboxTest, MoviesFitOrCentreInTheShapeOfTheirPixels) {
    struct Case {
        int width;
        int height;
        double pixelAspect;
        bool fit;
        TMovieLayout layout;
    } cases[] = {
        {320, 240, 1.0, true, {0.0f, 0.0f, 640.0f, 480.0f}},
        {640, 272, 1.0, true, {0.0f, 104.0f, 640.0f, 376.0f}},
        {300, 400, 1.0, true, {140.0f, 0.0f, 500.0f, 480.0f}},
        {7, 5, 1.0, false, {317.0f, 238.0f, 324.0f, 243.0f}},
        {5000, 100, 1.0, false, {-2180.0f, 190.0f, 2820.0f, 290.0f}},
        // 16:9 from pixels 32:27 wide, not the 3:2 of their count.
        {720, 480, 32.0 / 27.0, true, {0.0f, 60.0f, 640.0f, 420.0f}},
        // 4:3 from pixels 8:9 wide.
        {720, 480, 8.0 / 9.0, true, {0.0f, 0.0f, 640.0f, 480.0f}},
        {720, 480, 8.0 / 9.0, false, {0.0f, 0.0f, 640.0f, 480.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " pixels "
                                        << c.pixelAspect << " fit " << c.fit);
        TMovieLayout layout =
            ComputeMovieLayout(c.width, c.height, c.pixelAspect, {640, 480}, c.fit);
        // Compared with a tolerance because ratios such as 32/27 have no exact binary value.
        EXPECT_FLOAT_EQ(layout.x0, c.layout.x0);
        EXPECT_FLOAT_EQ(layout.y0, c.layout.y0);
        EXPECT_FLOAT_EQ(layout.x1, c.layout.x1);
        EXPECT_FLOAT_EQ(layout.y1, c.layout.y1);
    }
}
