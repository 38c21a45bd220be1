/*
 * Draws patterned pictures through a real OpenGL renderer and compares what is read back with the
 * pattern, to check how pictures are cut into tiles, packed on shared texture pages, bordered and
 * freed. A typical test creates graphics from generated pixels, draws them after BeginFrame, takes
 * a Screenshot and computes the expected colours again from the same coordinates and seed. Some
 * tests ask OpenGL about the page textures directly, which needs the fixture's context to be
 * current. Page numbers and texture reuse depend on what was created and freed earlier in a test,
 * so the order of those calls matters.
 */
#include <algorithm>
#include <cstring>

#include "graphics/renderer_display_fixture.h"

namespace {

class RendererPicturesTest : public TRendererDisplayTest {
protected:
    // The base class starts SDL, which Open needs for its window, and Open creates m_renderer, so
    // the filter can be set only after both.
    void SetUp() override {
        TRendererDisplayTest::SetUp();
        Open({640, 480}, {640, 480});
        // Nearest filtering: a picture drawn at its own size must come back texel for texel.
        m_renderer->SetTextureFilter(1, 1);
    }

    // Every pixel of the picture at (x, y) of the frame equals the pattern.
    void ExpectPattern(const TPictureIO& frame, int x, int y, int width, int height,
                       int seed = 0) {
        // Counts all mismatches but prints the first five: wrong++ runs only when the colours
        // differ, so a picture that is wrong throughout does not flood the log.
        int wrong = 0;
        for (int py = 0; py < height; ++py) {
            for (int px = 0; px < width; ++px) {
                const uint32_t got = FramePixel(frame, x + px, y + py);
                if (got != PatternPixel(px, py, seed) && wrong++ < 5) {
                    ADD_FAILURE() << "pixel (" << px << ", " << py << ") is " << std::hex << got
                                  << " instead of " << PatternPixel(px, py, seed);
                }
            }
        }
        EXPECT_EQ(wrong, 0);
    }
};

}  // namespace

TEST_F(RendererPicturesTest, RunsOnMesaSoftwareRendering) {
    const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    // Stops here on a null string, because strstr must not be given one. GL returns null when no
    // context is current.
    ASSERT_NE(renderer, nullptr);
    EXPECT_NE(std::strstr(renderer, "llvmpipe"), nullptr) << renderer;
}

// The sizes lie below, at and above the 256-texel page side, so pictures of one tile and of
// several are both covered, in both texel sizes.
TEST_F(RendererPicturesTest, PicturesDrawnAtTheirSizeKeepEveryPixel) {
    struct Case {
        int width;
        int height;
        int bytesPerPixel;
        bool own;
    } cases[] = {
        {255, 255, 4, false}, {256, 256, 4, false}, {300, 100, 3, false}, {513, 3, 4, false},
        {1, 1, 3, false},     {7, 5, 3, false},     {5, 3, 3, true},      {300, 257, 3, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << "x" << c.bytesPerPixel
                                        << (c.own ? " own" : ""));
        auto graphics = Create(Pattern(c.width, c.height, c.bytesPerPixel), c.width, c.height,
                               c.bytesPerPixel, c.own);
        m_renderer->BeginFrame();
        Draw(*graphics, 10, 20);
        // A reference to the renderer's own screenshot, not a copy. It is captured before EndFrame
        // and compared before the next case captures another.
        const TPictureIO& frame = Screenshot();
        m_renderer->EndFrame();
        ExpectPattern(frame, 10, 20, c.width, c.height);
        // Probes just outside the picture, which must stay black: left of its first row, and right
        // of its last. For 255 x 255 at (10, 20) these are (9, 20) and (265, 274).
        EXPECT_EQ(FramePixel(frame, 9, 20), 0u);
        EXPECT_EQ(FramePixel(frame, 10 + c.width, 20 + c.height - 1), 0u);
        m_renderer->FreeGraphics(std::move(graphics));
    }
}

// Rows padded past the picture's pixels, by whole pixels or by a part of one.
TEST_F(RendererPicturesTest, PicturesWithLongerRowsKeepEveryPixel) {
    struct Case {
        int width;
        int height;
        int bytesPerPixel;
        int padding;
        bool own;
    } cases[] = {
        {256, 256, 4, 8, false}, {256, 256, 3, 1, false}, {7, 5, 3, 3, false},
        {300, 20, 4, 4, false},  {9, 4, 3, 2, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << "x" << c.bytesPerPixel
                                        << " +" << c.padding << (c.own ? " own" : ""));
        const std::vector<uint8_t> tight = Pattern(c.width, c.height, c.bytesPerPixel);
        const size_t tightRow = size_t(c.width) * c.bytesPerPixel;
        // A 7-pixel row of 3 bytes is 21 bytes, and 3 of padding make it 24, one whole pixel more.
        // For 9 pixels, 27 + 2 = 29 is not a multiple of the pixel size, so the row length cannot
        // be expressed in pixels.
        const size_t rowBytes = tightRow + size_t(c.padding);
        // The filler shows up as wrong colours if padding is taken for pixels or a row starts at
        // the wrong byte.
        std::vector<uint8_t> pixels(rowBytes * c.height, 0x77);
        for (int y = 0; y < c.height; ++y) {
            std::memcpy(&pixels[y * rowBytes], &tight[y * tightRow], tightRow);
        }
        std::unique_ptr<TSpriteGraphics> graphics;
        // Calls the renderer directly because Create passes a row length of width * bytesPerPixel,
        // which leaves no room for padding.
        ASSERT_TRUE(m_renderer->CreateGraphics(graphics, pixels.data(), c.width, c.height,
                                               c.bytesPerPixel, int(rowBytes), c.own));
        m_renderer->BeginFrame();
        Draw(*graphics, 10, 20);
        const TPictureIO& frame = Screenshot();
        m_renderer->EndFrame();
        ExpectPattern(frame, 10, 20, c.width, c.height);
        m_renderer->FreeGraphics(std::move(graphics));
    }
}

TEST_F(RendererPicturesTest, PartsOfAPictureAcrossTilesMapOntoTheDestination) {
    auto graphics = Create(Pattern(300, 100, 4), 300, 100, 4);
    // 300 columns do not fit on a 256-texel page, so the picture is split. Without two tiles the
    // draws below would not test the seam.
    ASSERT_EQ(graphics->Tiles().size(), 2u);
    m_renderer->BeginFrame();
    m_renderer->DrawGraphics(graphics.get(), {200, 10, 100, 50}, {0, 0, 100, 50}, 1.0f, -1);
    // Source rectangle first, then destination, both as x, y, width, height. Here 10 x 10 source
    // pixels are doubled to 20 x 20.
    m_renderer->DrawGraphics(graphics.get(), {250, 0, 10, 10}, {200, 0, 20, 20}, 1.0f, -1);
    const TPictureIO& frame = Screenshot();
    for (int y = 0; y < 50; ++y) {
        for (int x = 0; x < 100; ++x) {
            ASSERT_EQ(FramePixel(frame, x, y), PatternPixel(200 + x, 10 + y)) << x << "," << y;
        }
    }
    for (int y = 0; y < 20; ++y) {
        for (int x = 0; x < 20; ++x) {
            // With nearest filtering two frame pixels share one source pixel on each axis: frame
            // (205, 3) has x = 5, y = 3 and shows picture pixel (252, 1).
            ASSERT_EQ(FramePixel(frame, 200 + x, y), PatternPixel(250 + x / 2, y / 2))
                << x << "," << y;
        }
    }
    // The first pixels to the right of and below the 100 x 50 destination must be untouched.
    EXPECT_EQ(FramePixel(frame, 100, 0), 0u);
    EXPECT_EQ(FramePixel(frame, 0, 50), 0u);
}

TEST_F(RendererPicturesTest, BordersKeepNeighboursFromBleedingIntoScaledPictures) {
    m_renderer->SetTextureFilter(0, 0);
    auto red = Create(Solid(2, 2, 3, 0xFF0000), 2, 2, 3);
    auto blue = Create(Solid(2, 2, 3, 0x0000FF), 2, 2, 3);
    // Blue can bleed into red only if both lie on one page; on separate pages the test would pass
    // without proving anything.
    ASSERT_EQ(red->Tiles()[0].page, blue->Tiles()[0].page);
    m_renderer->BeginFrame();
    // Enlarged 32 times, the outermost frame pixels sample about 0.016 texels inside the tile's
    // edge, so linear filtering mixes in the texel beyond it. Exact red up to the edge means that
    // texel is red too.
    m_renderer->DrawGraphics(red.get(), {0, 0, 2, 2}, {0, 0, 64, 64}, 1.0f, -1);
    const TPictureIO& frame = Screenshot();
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x) ASSERT_EQ(FramePixel(frame, x, y), 0xFF0000u) << x << "," << y;
    }
}

TEST_F(RendererPicturesTest, TilesAddedToAPageMadeLongBeforeKeepItsOtherTiles) {
    // Each 200 x 200 picture takes a page of its own (202 + 202 does not fit in 256).
    std::vector<std::unique_ptr<TSpriteGraphics>> pictures;
    for (int i = 0; i < 22; ++i) {
        // The seed shifts all three colour channels, so a picture showing another one's texels is
        // detected.
        pictures.push_back(Create(Pattern(200, 200, 4, i), 200, 200, 4));
        ASSERT_EQ(pictures.back()->Tiles()[0].page, i);
    }
    // Room is left on the first page, made 21 pages ago.
    auto small = Create(Pattern(20, 20, 4, 99), 20, 20, 4);
    // The 20 x 20 picture needs 22 texels with its borders, and 256 - 202 = 54 are left beside the
    // first picture.
    ASSERT_EQ(small->Tiles()[0].page, 0);

    // Draws the small picture beside each large one, so the late addition is checked against its
    // own page and the 21 others.
    for (size_t i = 0; i < pictures.size(); ++i) {
        SCOPED_TRACE(i);
        m_renderer->BeginFrame();
        Draw(*pictures[i], 0, 0);
        Draw(*small, 300, 0);
        const TPictureIO& frame = Screenshot();
        ExpectPattern(frame, 0, 0, 200, 200, int(i));
        ExpectPattern(frame, 300, 0, 20, 20, 99);
        // Stops at the first bad picture, since one fault would probably repeat for the rest.
        if (HasFailure()) return;
    }
}

TEST_F(RendererPicturesTest, TilesAddedToAPageAfterItWasDrawnAppear) {
    // Both texel sizes: the later tile reaches the page as a rectangle of its own, after the
    // page was drawn from.
    for (int bytes : {4, 3}) {
        SCOPED_TRACE(bytes);
        auto first = Create(Pattern(10, 10, bytes, 1), 10, 10, bytes);
        m_renderer->BeginFrame();
        Draw(*first, 0, 0);
        // This frame must be finished before the second picture is created, so that the page has
        // already been used for drawing when the new tile arrives.
        m_renderer->EndFrame();
        auto second = Create(Pattern(13, 7, bytes, 2), 13, 7, bytes);
        // On a page of its own the second tile would not test updating a page already in use.
        ASSERT_EQ(second->Tiles()[0].page, first->Tiles()[0].page);
        m_renderer->BeginFrame();
        Draw(*first, 0, 0);
        Draw(*second, 20, 0);
        const TPictureIO& frame = Screenshot();
        ExpectPattern(frame, 0, 0, 10, 10, 1);
        ExpectPattern(frame, 20, 0, 13, 7, 2);
    }
}

TEST_F(RendererPicturesTest, ColourAndAlphaTintPictures) {
    auto white = Create(Solid(4, 4, 4, 0xFFFFFF), 4, 4, 4);
    m_renderer->BeginFrame();
    // The tint holds red in its low byte, the reverse of FramePixel: 0x0080FF is red FF, green 80,
    // blue 00, read back as 0xFF8000. A tint of -1 leaves colours as they are.
    m_renderer->DrawGraphics(white.get(), {0, 0, 4, 4}, {0, 0, 4, 4}, 1.0f, 0x0080FF);
    // Zero alpha makes the picture invisible; (11, 1) lies inside it and must stay black.
    m_renderer->DrawGraphics(white.get(), {0, 0, 4, 4}, {10, 0, 4, 4}, 0.0f, -1);
    const TPictureIO& frame = Screenshot();
    EXPECT_EQ(FramePixel(frame, 1, 1), 0xFF8000u);
    EXPECT_EQ(FramePixel(frame, 11, 1), 0u);
}

// An emptied page's texture serves the next page of its texel size, its old texels still in
// it: the new pictures show their own, borders included, and only theirs.
TEST_F(RendererPicturesTest, PagesMadeFromAnEmptiedPageShowOnlyTheirNewPictures) {
    for (int bytesPerPixel : {3, 4}) {
        SCOPED_TRACE(bytesPerPixel);
        auto old = Create(Pattern(256, 256, bytesPerPixel, 7), 256, 256, bytesPerPixel);
        // Taken while the graphics still exist, to recognise the texture when it is used again.
        const int64_t texture = m_renderer->GetTextureId(old.get());
        m_renderer->FreeGraphics(std::move(old));
        auto small = Create(Pattern(30, 20, bytesPerPixel, 1), 30, 20, bytesPerPixel);
        // Fills a whole page, so it cannot join the small picture, which was created first and
        // therefore gets the emptied texture.
        auto whole = Create(Pattern(256, 256, bytesPerPixel, 2), 256, 256, bytesPerPixel);
        EXPECT_EQ(m_renderer->GetTextureId(small.get()), texture);
        m_renderer->SetTextureFilter(0, 0);
        m_renderer->BeginFrame();
        // Filtering is on here, yet an exact match is still expected: at its own size a picture is
        // sampled at texel centres, where neighbours have no weight.
        Draw(*whole, 0, 0);
        m_renderer->DrawGraphics(small.get(), {0, 0, 30, 20}, {300, 0, 90, 60}, 1.0f, -1);
        const TPictureIO& frame = Screenshot();
        m_renderer->EndFrame();
        m_renderer->SetTextureFilter(1, 1);
        ExpectPattern(frame, 0, 0, 256, 256, 2);
        // Scaled up and filtered, the small picture's edges blend with its borders alone.
        EXPECT_EQ(FramePixel(frame, 300, 0), PatternPixel(0, 0, 1));
        // At three times the size, frame pixel 389 samples at 89.5 / 3 = 29.83, past the centre of
        // texel 29, so it blends with the border. The result is exact only if the border repeats
        // that texel rather than old contents.
        EXPECT_EQ(FramePixel(frame, 389, 59), PatternPixel(29, 19, 1));
        m_renderer->FreeGraphics(std::move(small));
        m_renderer->FreeGraphics(std::move(whole));
    }
}

TEST_F(RendererPicturesTest, DeletingTheRendererDeletesItsPageTexturesInTheContext) {
    auto graphics = Create(Pattern(10, 10, 4), 10, 10, 4);
    // The different texel size puts this picture on another page, so freeing it empties that page
    // while the first stays in use.
    auto emptied = Create(Pattern(256, 256, 3), 256, 256, 3);
    const int64_t texture = m_renderer->GetTextureId(graphics.get());
    const int64_t spare = m_renderer->GetTextureId(emptied.get());
    ASSERT_GT(texture, 0);
    ASSERT_TRUE(glIsTexture(GLuint(texture)));
    m_renderer->FreeGraphics(std::move(emptied));
    // An emptied page keeps its texture for reuse, so deleting the renderer has to release spare
    // textures as well as those in use.
    ASSERT_TRUE(glIsTexture(GLuint(spare)));
    // The window stays open until TearDown, so the context is still there for the glIsTexture
    // calls that follow.
    m_renderer.reset();
    EXPECT_FALSE(glIsTexture(GLuint(texture)));
    EXPECT_FALSE(glIsTexture(GLuint(spare)));
}

TEST_F(RendererPicturesTest, RenderTargetsGetTheirOwnTextureStorage) {
    std::unique_ptr<TSpriteGraphics> target;
    // A target has no pixels to upload, hence the null pointer and a row length of 0.
    ASSERT_TRUE(m_renderer->CreateGraphics(target, nullptr, 64, 32, 4, 0, true));
    const int64_t texture = m_renderer->GetTextureId(target.get());
    ASSERT_GT(texture, 0);
    m_renderer->AllocateTextureStorage(64, 32, texture);
    GLint width = 0;
    // Queries whichever texture is bound, so the check relies on the new storage's texture still
    // being bound after AllocateTextureStorage.
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
    EXPECT_EQ(width, 64);
    EXPECT_EQ(m_renderer->GetTextureId(nullptr), -1);
}

// A tile's border texels repeat its outermost pixels, so that filtering at its edges never
// reaches a neighbour: read back from the page, every texel of the tile's page rectangle is
// the picture's pixel nearest to it inside the tile.
TEST_F(RendererPicturesTest, BorderTexelsRepeatTheEdgesOfTheirTile) {
    struct Case {
        int width;
        int height;
    } cases[] = {{7, 5}, {1, 1}, {255, 3}, {300, 20}, {256, 255}};
    for (int bytesPerPixel : {3, 4}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << "x" << bytesPerPixel);
            // A picture made before puts the tiles off the page's corner.
            auto before = Create(Pattern(5, 9, bytesPerPixel, 3), 5, 9, bytesPerPixel);
            auto graphics =
                Create(Pattern(c.width, c.height, bytesPerPixel), c.width, c.height, bytesPerPixel);
            const int size = TGraphicsInterface::kPageSize;
            std::vector<uint8_t> page(size_t(size) * size * bytesPerPixel);
            glBindTexture(GL_TEXTURE_2D, GLuint(m_renderer->GetTextureId(graphics.get())));
            // Makes rows come back without padding, as the texel index below assumes. The setting
            // belongs to the context, so GL's default of 4 is restored afterwards.
            glPixelStorei(GL_PACK_ALIGNMENT, 1);
            glGetTexImage(GL_TEXTURE_2D, 0, bytesPerPixel == 4 ? GL_RGBA : GL_RGB,
                          GL_UNSIGNED_BYTE, page.data());
            glPixelStorei(GL_PACK_ALIGNMENT, 4);
            int wrong = 0;
            for (const TTile& tile : graphics->Tiles()) {
                // One page was read back, so a tile on another page would be compared with the
                // wrong texels.
                ASSERT_EQ(tile.page, graphics->Tiles()[0].page);
                const int left = (tile.borders & TTile::eBorderLeft) ? 1 : 0;
                const int top = (tile.borders & TTile::eBorderTop) ? 1 : 0;
                for (int y = tile.pageY0; y < tile.pageY1; ++y) {
                    for (int x = tile.pageX0; x < tile.pageX1; ++x) {
                        // Maps a page texel to its picture pixel, then clamps to the tile, not the
                        // picture. With srcX0 = 0, srcX1 = 7, pageX0 = 7 and a left border, x = 7
                        // gives -1 and becomes 0, x = 8 gives 0, and x = 15 gives 7 and becomes 6.
                        // An inner tile's border thus repeats its own edge, not the adjoining
                        // tile's.
                        const int sx = std::clamp(tile.srcX0 + x - tile.pageX0 - left, tile.srcX0,
                                                  tile.srcX1 - 1);
                        const int sy = std::clamp(tile.srcY0 + y - tile.pageY0 - top, tile.srcY0,
                                                  tile.srcY1 - 1);
                        const uint8_t* texel = &page[(size_t(y) * size + x) * bytesPerPixel];
                        const uint32_t got = uint32_t(texel[0]) << 16 | texel[1] << 8 | texel[2];
                        if (got != PatternPixel(sx, sy) && wrong++ < 5) {
                            ADD_FAILURE() << "texel (" << x << ", " << y << ") is " << std::hex
                                          << got << " instead of " << PatternPixel(sx, sy);
                        }
                    }
                }
            }
            EXPECT_EQ(wrong, 0);
            m_renderer->FreeGraphics(std::move(graphics));
            m_renderer->FreeGraphics(std::move(before));
        }
    }
}
