/*
 * Tests pictures from raw pixel memory up to drawing. The PictureMemTest cases build pixel blocks
 * in code and check sizes, row order, colour packing and scaling; PictureLoadTest copies fixture
 * files into a temporary directory and loads them through TPictureIO with an installed renderer,
 * whose sprite cache, call list and page count show what happened. Loading turns a file into
 * pixels and these into TSpriteGraphics that pictures of one key share, so the order of loads,
 * renames and releases inside a test matters.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "graphics/paint/paint_control.h"
#include "graphics/picture_formats/picture_format.h"
#include "graphics/picture_test_support.h"
#include "graphics/pictures/picture_io.h"
#include "support/captured_log.h"
#include "support/temp_directory.h"

namespace {

using PictureFixtures::Expected;
using PictureFixtures::Path;
using PictureFixtures::ReadBytes;

// The limits are tested on both sides: a width of 100000 passes and 100001 does not, and 2048 x
// 2048 x 4 bytes fill the 16777216-byte buffer exactly, while one more row needs 16392 KB.
TEST(PictureMemTest, PixelSizesAreCheckedAsAWhole) {
    struct Case {
        int width;
        int height;
        bool alpha;
        size_t buffer;  // 0: pixels of their own
        bool allocated;
        // Compared as a prefix, since the largest free block is not known in advance when the
        // picture allocates its own memory; empty means nothing may be logged.
        std::string message;
    } cases[] = {
        {100000, 1, false, 0, true, ""},
        {100001, 1, false, 0, false, "Warning: Image size of pic.png is invalid"},
        {1, -1, false, 0, false, "Warning: Image size of pic.png is invalid"},
        {2048, 2048, true, 16777216, true, ""},
        {2048, 2049, true, 16777216, false,
         "Error: Could not reserve memory (16392 KB) for image 'pic.png'. Largest available "
         "memory block is 16384 KB. Please increase the memory size in the project settings."},
        // 4,295,229,440 bytes: a 32-bit product would wrap to 262,144.
        {65536, 16385, true, 16777216, false,
         "Error: Could not reserve memory (4194560 KB) for image 'pic.png'. Largest available "
         "memory block is 16384 KB. Please increase the memory size in the project settings."},
        {65536, 16385, true, 0, false,
         "Error: Could not reserve memory (4194560 KB) for image 'pic.png'. Largest available "
         "memory block is "},
    };
    std::vector<uint8_t> buffer(16777216);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " in " << c.buffer);
        TPictureMEM picture;
        picture.SetPath("pic.png");
        picture.SetSize(c.width, c.height);
        if (c.buffer) picture.SetBuffer({buffer.data(), c.buffer});
        TCapturedLog log;
        EXPECT_EQ(picture.AllocatePixels(c.alpha), c.allocated);
        EXPECT_EQ(picture.HasPixels(), c.allocated);
        const std::vector<std::string> lines = log.Lines();
        if (c.message.empty()) {
            EXPECT_TRUE(lines.empty());
        } else {
            ASSERT_EQ(lines.size(), 1u);
            EXPECT_EQ(lines[0].substr(0, c.message.size()), c.message);
        }
        if (c.allocated) {
            EXPECT_EQ(picture.GetRowBytes(), c.width * (c.alpha ? 4 : 3));
        }
    }
}

TEST(PictureMemTest, RowsAndColoursFollowThePixelLayout) {
    for (bool bottomUp : {false, true}) {
        for (bool rgbOrder : {true, false}) {
            SCOPED_TRACE(testing::Message() << bottomUp << rgbOrder);
            TPictureMEM picture;
            picture.SetPixels(std::make_unique<uint8_t[]>(2 * 3 * 3), 2, 3, false, rgbOrder,
                              bottomUp);
            picture.WritePixel(picture.GetRow(0) + 3, 200, 100, 50, 255);
            // Red sits in the low byte of a packed colour and blue in the third. The factor 0.5
            // halves each channel: 200, 100, 50 become 100, 50, 25.
            EXPECT_EQ(picture.GetPixelColor({1, 0}, 1.0f), 50 << 16 | 100 << 8 | 200);
            EXPECT_EQ(picture.GetPixelColor({1, 0}, 0.5f), 25 << 16 | 50 << 8 | 100);
            // A row has 2 x 3 = 6 bytes. Bottom up, the top row is the last of three, so pixel (1,
            // 0) starts at byte 12 + 3 = 15, otherwise at 3.
            const uint8_t* memory = picture.GetPixels() + (bottomUp ? 2 * 6 : 0) + 3;
            EXPECT_EQ(memory[0], rgbOrder ? 200 : 50);
            // Column 2 is one past the width: colours outside read as 0, and rows outside are
            // null.
            EXPECT_EQ(picture.GetPixelColor({2, 0}, 1.0f), 0);
            EXPECT_EQ(picture.GetRow(3), nullptr);
            EXPECT_EQ(picture.GetRow(-1), nullptr);
        }
    }
}

TEST(PictureMemTest, ScalingKeepsColoursAndOrientation) {
    // Top half red, bottom half blue, kept bottom row first with alpha like a screenshot.
    const int width = 64, height = 48;
    TPictureMEM source;
    source.SetPixels(std::make_unique<uint8_t[]>(size_t(width) * height * 4), width, height, true,
                     true, true);
    for (int y = 0; y < height; ++y) {
        uint8_t* row = source.GetRow(y);
        for (int x = 0; x < width; ++x) {
            row = y < height / 2 ? source.WritePixel(row, 255, 0, 0, 255)
                                 : source.WritePixel(row, 0, 0, 255, 255);
        }
    }
    TPictureMEM thumbnail;
    // The target needs no size or pixels beforehand. Each side shrinks by 4, so thumbnail row 1
    // draws on source rows around 4 to 7, all red, and row 10 on rows around 40 to 43, all blue;
    // the edge at source row 24 falls at thumbnail row 6.
    ASSERT_TRUE(thumbnail.ScaleFrom(source, 16, 12, true, true));
    EXPECT_EQ(thumbnail.GetBytesPerPixel(), 3);
    EXPECT_FALSE(thumbnail.IsRgbOrder());
    EXPECT_TRUE(thumbnail.IsBottomUp());
    for (int x = 0; x < 16; ++x) {
        EXPECT_EQ(thumbnail.GetPixelColor({x, 1}, 1.0f), 0x0000FF) << x;
        EXPECT_EQ(thumbnail.GetPixelColor({x, 10}, 1.0f), 0xFF0000) << x;
    }
    // Across the edge the B-spline blends the two colours.
    const int blended = thumbnail.GetPixelColor({5, 6}, 1.0f);
    EXPECT_GT(blended & 0xFF, 0);
    EXPECT_GT(blended >> 16, 0);
}

// A kind of -1 stands for no reader, which CreateFormatReader reports as null. The extension is
// matched without regard to case, and the # suffix of a frame name does not hide it.
TEST(PictureIOTest, ReadersAreChosenByTheEntryName) {
    struct Case {
        const char* name;
        int kind;
    } cases[] = {
        {"pictures/a.PNG", TPictureFormat::eFormatPNG},
        {"C:\\pics\\b.Jpg", TPictureFormat::eFormatJPEG},
        {"frame.gif#s#-01#00003#", TPictureFormat::eFormatGIF},
        {"back.pcx#v#000#00017#", TPictureFormat::eFormatPCX},
        {"photo.jpeg", -1},
        {"picture.png.bak", -1},
        {"png", TPictureFormat::eFormatPNG},
        {"x#v#000#00001#", -1},
        {"", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<TPictureFormat> reader = TPictureIO::CreateFormatReader(c.name);
        EXPECT_EQ(reader ? int(reader->GetKind()) : -1, c.kind);
    }
}

class PictureLoadTest : public ::testing::Test {
protected:
    // Gives the test a copy that it may rename or create late without touching the fixtures. The
    // name matters: it takes part in the cache key and chooses the reader.
    std::string Copy(const std::string& fixture, const std::string& name) {
        m_directory.Write(name, ReadBytes(Path(fixture)));
        return m_directory.File(name);
    }

    TInstalledRenderer m_renderer;
    TTempDirectory m_directory;
};

TEST_F(PictureLoadTest, PicturesOfOneKeyShareTheirGraphics) {
    const std::string path = Copy("rgb8.png", "shared.png");
    TPictureIO first(SpriteOf(path, eTransparencyNone), false);
    ASSERT_TRUE(first.EnsureLoaded(false));
    // The pixels are dropped once the graphics exist; EnsureLoaded(true) keeps them, as the
    // mirrored picture below needs.
    EXPECT_FALSE(first.HasPixels());
    EXPECT_EQ(first.GetWidth(), 17);
    std::filesystem::rename(path, path + ".away");

    TPictureIO second(SpriteOf(path, eTransparencyNone), false);
    TPictureIO capitals(SpriteOf(m_directory.File("SHARED.PNG"), eTransparencyNone), false);
    ASSERT_TRUE(second.EnsureLoaded(false)) << "served by the cache, not the file";
    ASSERT_TRUE(capitals.EnsureLoaded(false));
    EXPECT_EQ(second.GetGraphics(), first.GetGraphics());
    EXPECT_EQ(capitals.GetGraphics(), first.GetGraphics());
    EXPECT_EQ(second.GetWidth(), 17);
    // Three pictures and the cache itself hold one reference each.
    EXPECT_EQ(first.GetGraphics()->GetRefCount(), 4);

    TPictureIO mirrored(SpriteOf(path, eTransparencyNone), false);
    mirrored.SetMirrored(true);
    EXPECT_FALSE(mirrored.EnsureLoaded(false)) << "another key: the file is needed";

    // An undefined mode is known only from the file; then the graphics are shared too.
    std::filesystem::rename(path + ".away", path);
    TPictureIO undefined(SpriteOf(path), false);
    ASSERT_TRUE(undefined.EnsureLoaded(false));
    EXPECT_EQ(undefined.GetGraphics(), first.GetGraphics());
    EXPECT_EQ(m_renderer->GetSpriteCacheCount(), 1);

    // The plain pointer stays valid after the four releases because the cache keeps its own
    // reference.
    TSpriteGraphics* graphics = first.GetGraphics();
    first.Release();
    second.Release();
    capitals.Release();
    undefined.Release();
    EXPECT_EQ(graphics->GetRefCount(), 1) << "idle in the cache";
    EXPECT_EQ(m_renderer->GetSpriteCacheCount(), 1);
}

// The file appears only after the first failure. The picture remembers that failure, so the second
// EnsureLoaded returns false without logging again, until Release clears it.
TEST_F(PictureLoadTest, AFailedLoadIsNotRetriedUntilRelease) {
    const std::string path = m_directory.File("late.png");
    TPictureIO picture(SpriteOf(path), false);
    TCapturedLog log;
    EXPECT_FALSE(picture.EnsureLoaded(false));
    EXPECT_TRUE(picture.HasLoadFailed());
    Copy("rgb8.png", "late.png");
    EXPECT_FALSE(picture.EnsureLoaded(false));
    EXPECT_EQ(log.Lines().size(), 1u) << "the file was not tried again";
    picture.Release();
    EXPECT_TRUE(picture.EnsureLoaded(false));
}

TEST_F(PictureLoadTest, KeptPixelsOfAMirroredPictureAreMirrored) {
    const std::string path = Copy("rgb8.png", "mirror.png");
    TSprite sprite = SpriteOf(path, eTransparencyNone);
    sprite.SetMirrored(true);
    TPictureIO picture(sprite, false);
    ASSERT_TRUE(picture.EnsureLoaded(true));
    ASSERT_TRUE(picture.HasPixels());
    const PictureFixtures::TExpected expected = Expected("rgb8.png");
    for (int x = 0; x < expected.width; ++x) {
        // Column x must show column 16 - x of the 17-pixel fixture: 0 shows 16, and 8 shows
        // itself.
        const uint8_t* want = expected.Pixel(expected.width - 1 - x, 2);
        EXPECT_EQ(picture.GetPixelColor({x, 2}, 1.0f), want[0] | want[1] << 8 | want[2] << 16);
    }
    EXPECT_EQ(picture.GetCacheKey(), path + "-1-0-0-0");
}

// A 12 x 12 picture whose cell (1, 2) is transparent at its top-left pixel (4, 8).
void FillMasked(TPictureIO& picture, int mode) {
    picture.SetPixels(std::make_unique<uint8_t[]>(12 * 12 * 4), 12, 12, true, true, false);
    for (int y = 0; y < 12; ++y) {
        uint8_t* row = picture.GetRow(y);
        for (int x = 0; x < 12; ++x) {
            const bool hole = x == 4 && y == 8;
            // The hole differs in two ways, so both modes find the same pixel: alpha 0 serves the
            // alpha mode, and red 9 instead of 1 matches the key colour set below.
            row = picture.WritePixel(row, hole ? 9 : 1, 2, 3, hole ? 0 : 255);
        }
    }
    picture.SetTransparency(mode, 9 | 2 << 8 | 3 << 16);
}

TEST_F(PictureLoadTest, HitMasksMarkTransparentCells) {
    for (int mode : {int(eTransparencyAlpha), int(eTransparencyColorKey)}) {
        SCOPED_TRACE(mode);
        TPictureIO picture(TSprite(), true);
        FillMasked(picture, mode);
        ASSERT_TRUE(picture.CreateGraphics(true));
        const TSpriteGraphics* graphics = picture.GetGraphics();
        ASSERT_NE(graphics->HitMask(), nullptr);
        // One bit per cell of 4 x 4 pixels: 12 pixels make three cells, which fit one byte.
        EXPECT_EQ(graphics->HitMaskRowBytes(), 1);
        EXPECT_EQ(graphics->HitMask()[2], 0x02) << "bit 1 of the byte of row 2";
        // HitTest is true where the picture is transparent. (5, 9) and (7, 11) divide by 4 to cell
        // (1, 2); (3, 9) falls in cell (0, 2) and (5, 7) in cell (1, 1).
        EXPECT_TRUE(picture.HitTest({5, 9}));
        EXPECT_TRUE(picture.HitTest({7, 11}));
        EXPECT_FALSE(picture.HitTest({3, 9}));
        EXPECT_FALSE(picture.HitTest({5, 7}));
        // Outside the picture nothing is hit, and nothing is read outside the mask.
        EXPECT_TRUE(picture.HitTest({12, 0}));
        EXPECT_TRUE(picture.HitTest({0, 12}));
        EXPECT_TRUE(picture.HitTest({-1, 5}));
        m_renderer->ClearSpriteCache();
    }
}

// The first load makes graphics without a mask, so finding them in the cache is not enough for the
// second picture: the mask is added to the shared object, not to a copy.
TEST_F(PictureLoadTest, SharedGraphicsGetTheMaskAPictureWants) {
    const std::string path = Copy("rgba8.png", "masked.png");
    TPictureIO plain(SpriteOf(path), false);
    ASSERT_TRUE(plain.EnsureLoaded(false));
    ASSERT_EQ(plain.GetGraphics()->HitMask(), nullptr);

    TPictureIO clickable(SpriteOf(path), true);
    ASSERT_TRUE(clickable.EnsureLoaded(false));
    EXPECT_EQ(clickable.GetGraphics(), plain.GetGraphics());
    ASSERT_NE(clickable.GetGraphics()->HitMask(), nullptr);
    EXPECT_TRUE(clickable.HitTest({0, 0})) << "the fixture's first pixel is transparent";
}

TEST_F(PictureLoadTest, PlacementFollowsThePaintControlAndTheScrollFactor) {
    struct Case {
        TPoint scroll;
        TPoint position;
        int scale;
        // Percent of the scroll taken off the placement: scroll 30 with factor 50 moves x from 10
        // + 50 = 60 to 45, and with -100 to 90, which cancels the scroll taken off later.
        int factor;
        // The scaled rectangle after the origin and the factor, before the scroll is taken off and
        // the view cuts it.
        TRect placement;
        // The part of the unscaled picture that stays visible. At scale 150, cutting 20 and 10
        // screen pixels starts it at 20 / 1.5 = 13 and 10 / 1.5 = 6, rounded down, and it runs on
        // to the picture's end, hence 27 x 14.
        TRect source;
        // The placement less the scroll, cut to the view from (10, 20) to (110, 100). For position
        // x 0 and scroll 30 that is 10 - 30 = -20, so 30 columns are cut and 10 remain; a picture
        // wholly outside leaves both rectangles empty.
        TRect destination;
    } cases[] = {
        {{30, 0}, {50, 5}, 100, 0, {60, 25, 40, 20}, {0, 0, 40, 20}, {30, 25, 40, 20}},
        {{30, 0}, {50, 5}, 100, -100, {90, 25, 40, 20}, {0, 0, 40, 20}, {60, 25, 40, 20}},
        {{30, 0}, {50, 5}, 100, 50, {45, 25, 40, 20}, {0, 0, 40, 20}, {15, 25, 40, 20}},
        {{30, 0}, {0, 5}, 100, 0, {10, 25, 40, 20}, {30, 0, 10, 20}, {10, 25, 10, 20}},
        {{30, 0}, {-40, 5}, 100, 0, {-30, 25, 40, 20}, {0, 0, 0, 0}, {0, 0, 0, 0}},
        {{0, 0}, {85, 75}, 50, 0, {95, 95, 20, 10}, {0, 0, 30, 10}, {95, 95, 15, 5}},
        {{0, 0}, {-20, -10}, 150, 0, {-10, 10, 60, 30}, {13, 6, 27, 14}, {10, 20, 40, 20}},
        // -7 x 50 / 100 truncates toward zero to -3.
        {{-7, 0}, {0, 0}, 100, 50, {13, 20, 40, 20}, {0, 0, 40, 20}, {20, 20, 40, 20}},
        // Game positions, scrolls and factors at the ends of the int range: the placement
        // stops at the range's end, cut so that its right edge fits too.
        {{0, 0}, {INT32_MAX - 5, 5}, 100, 0, {INT32_MAX, 25, 0, 20}, {}, {}},
        {{INT32_MAX, 0}, {0, 5}, 100, 50, {-1073741813, 25, 40, 20}, {}, {}},
        {{30, 0}, {50, 5}, 100, INT32_MAX, {-644245034, 25, 40, 20}, {}, {}},
    };
    TPaintControl control;
    control.SetOrigin(10, 20);
    control.SetViewSize(100, 80);
    control.MakeCurrent();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "scroll " << c.scroll.x << " position " << c.position.x
                                        << "," << c.position.y << " scale " << c.scale
                                        << " factor " << c.factor);
        control.SetScrollPosition(c.scroll);
        TPictureIO picture;
        picture.SetSize(40, 20);
        picture.SetPosition(c.position, int16_t(c.scale));
        picture.SetScrollFactor(c.factor, c.factor);
        TRect source, destination;
        // Also records the placement that GetLastDrawRect returns, so it has to run first.
        picture.GetDrawRects(source, destination);
        EXPECT_EQ(picture.GetLastDrawRect(), c.placement);
        EXPECT_EQ(source, c.source);
        EXPECT_EQ(destination, c.destination);
    }
}

TEST_F(PictureLoadTest, DrawingCutsOutPartsAndFillsRectangles) {
    TPaintControl control;
    control.SetViewSize(200, 100);
    control.MakeCurrent();
    TPictureIO picture(SpriteOf(Copy("rgb8.png", "glyphs.png")), false);
    picture.SetPosition({20, 30}, 100);
    picture.Draw(0.5f, -1);
    picture.DrawPart({8, 4, 5, 3}, 1.0f, 0xFF);
    picture.DrawToRect({1, 2, 3, 4}, 1.0f, -1);
    // DrawPart puts its cut at the sprite's position, not offset by (8, 4), while DrawToRect
    // ignores that position and stretches the whole 17 x 9 picture. The colour -1 prints as
    // ffffffff.
    EXPECT_EQ(m_renderer->Calls(), (std::vector<std::string>{
                                       "DrawGraphics 1 tiles (0,0,17,9)->(20,30,17,9) 0.5 ffffffff",
                                       "DrawGraphics 1 tiles (8,4,5,3)->(20,30,5,3) 1 ff",
                                       "DrawGraphics 1 tiles (0,0,17,9)->(1,2,3,4) 1 ffffffff",
                                   }));
    EXPECT_EQ(picture.GetRect(), (TRect{0, 0, 17, 9})) << "the part was only lent";
}

// The render target does not enter the sprite cache, so the picture's own Release is what frees
// its page. Its 64 x 32 pixels count 4 bytes each, 8192 in all.
TEST_F(PictureLoadTest, RenderTargetsAreGraphicsOfTheirOwn) {
    TPictureIO target;
    target.CreateRenderTarget(64, 32, false);
    ASSERT_NE(target.GetGraphics(), nullptr);
    EXPECT_EQ(target.GetWidth(), 64);
    EXPECT_EQ(target.GetGraphicsMemorySize(), 64 * 32 * 4);
    EXPECT_EQ(m_renderer->GetSpriteCacheCount(), 0);
    target.Release();
    EXPECT_EQ(m_renderer->LivePages(), 0);
}

}  // namespace
