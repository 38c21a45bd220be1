/*
 * Loads PNG, GIF, PCX and JPEG pictures into TPictureIO without a renderer and compares the pixels
 * with known ones, then goes on to damaged files, container entries and PNGs written by the tests
 * themselves. The ending of the file name picks the reader, the transparency mode decides what
 * becomes of alpha, and a refused file leaves no pixels and logs one warning. Colour keys are
 * 0xBBGGRR. A path into a container is loaded after that container has been registered with
 * Containers(), so the order of writing, registering and loading matters.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "graphics/jpeg_test_helpers.h"
#include "graphics/picture_formats/picture_format.h"
#include "graphics/picture_formats/picture_png.h"
#include "graphics/picture_test_support.h"
#include "graphics/pictures/picture_io.h"
#include "graphics/pictures/picture_pixel_lookup.h"
#include "model/files/composed_file.h"
#include "model/files/container_registry.h"
#include "model/files/file.h"
#include "model/files/key_strings.h"
#include "model/files/virtual_path.h"
#include "support/captured_log.h"
#include "support/temp_directory.h"

namespace {

using PictureFixtures::Expected;
using PictureFixtures::Path;
using PictureFixtures::ReadBytes;

// Loads the file's pixels only, as a loader thread does.
bool LoadPixels(TPictureIO& picture, const std::string& path, int mode,
                int colour = 0) {
    return picture.Load(SpriteOf(path, mode, colour), TPictureIO::eLoadPixelsOnly);
}

TEST(PictureFormatsTest, EveryFixtureDecodesToItsPixels) {
    const std::vector<PictureFixtures::TEntry> entries = PictureFixtures::Manifest();
    // An empty or half-read manifest would let the loop below pass without testing much.
    ASSERT_GE(entries.size(), 30u);
    for (const PictureFixtures::TEntry& entry : entries) {
        SCOPED_TRACE(entry.file);
        TPictureIO picture;
        ASSERT_TRUE(LoadPixels(picture, Path(entry.file), eTransparencyNone));
        EXPECT_EQ(picture.HasAlpha(), entry.hasAlpha);
        EXPECT_EQ(picture.GetBytesPerPixel(), entry.hasAlpha ? 4 : 3);
        EXPECT_EQ(picture.GetWidth(), picture.GetPixelWidth());
        ExpectPixels(picture, Expected(entry.file), entry.hasAlpha);
    }
}

TEST(PictureFormatsTest, TheFileDecidesUndefinedAndAlphaTransparency) {
    struct Case {
        const char* file;
        int given;
        int expected;
    } cases[] = {
        {"rgba8.png", eTransparencyUndefined, eTransparencyAlpha},
        {"rgba8.png", eTransparencyNone, eTransparencyNone},
        {"rgb8.png", eTransparencyUndefined, eTransparencyNone},
        {"rgb8.png", eTransparencyAlpha, eTransparencyNone},
        {"palette8trns.png", eTransparencyUndefined, eTransparencyAlpha},
        {"greyalpha8.png", eTransparencyAlpha, eTransparencyAlpha},
        {"noise.gif", eTransparencyAlpha, eTransparencyNone},
        {"rgb.pcx", eTransparencyUndefined, eTransparencyNone},
    };
    // eTransparencyNone stands as given. Undefined and alpha both end as alpha when the file
    // carries alpha and as none when it does not, so asking for alpha does not add it to rgb8.png.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.file << " " << c.given);
        TPictureIO picture;
        ASSERT_TRUE(LoadPixels(picture, Path(c.file), c.given));
        EXPECT_EQ(picture.GetTransparency(), c.expected);
    }
}

TEST(PictureFormatsTest, FullyTransparentPixelsAreBlackInAlphaMode) {
    for (const char* file : {"palette8trns.png", "rgba16.png", "greyalpha8i.png"}) {
        SCOPED_TRACE(file);
        PictureFixtures::TExpected expected = Expected(file);
        int transparent = 0;
        for (size_t i = 0; i < expected.rgba.size(); i += 4) {
            if (expected.rgba[i + 3] == 0) {
                std::fill_n(&expected.rgba[i], 3, 0);
                ++transparent;
            }
        }
        TPictureIO picture;
        ASSERT_TRUE(LoadPixels(picture, Path(file), eTransparencyAlpha));
        ExpectPixels(picture, expected, true);
        EXPECT_GT(transparent, 0) << "the fixture must have fully transparent pixels";
    }
}

// In colour-key mode exactly the pixels of the key colour become transparent, in every
// format; the key colour is that of the first pixel.
TEST(PictureFormatsTest, TheColourKeyBecomesAlpha) {
    for (const char* file : {"rgb8i.png", "palette4.png", "grey2.png", "runs.gif", "palette.pcx",
                             "rgb.pcx", "planes16.pcx"}) {
        SCOPED_TRACE(file);
        PictureFixtures::TExpected expected = Expected(file);
        // This points into expected.rgba, which the loop changes while comparing with it. That
        // works because only the fourth byte of each pixel is written and the vector does not
        // grow.
        const uint8_t* first = expected.Pixel(0, 0);
        // Red is the low byte: a first pixel of (16, 32, 48) gives the key 0x302010.
        const int key = first[0] | first[1] << 8 | first[2] << 16;
        int keyed = 0;
        for (size_t i = 0; i < expected.rgba.size(); i += 4) {
            const bool isKey = std::equal(first, first + 3, &expected.rgba[i]);
            expected.rgba[i + 3] = isKey ? 0 : 255;
            keyed += isKey;
        }
        TPictureIO picture;
        ASSERT_TRUE(LoadPixels(picture, Path(file), eTransparencyColorKey, key));
        EXPECT_EQ(picture.GetBytesPerPixel(), 4);
        ExpectPixels(picture, expected, true);
        // The first pixel is compared with itself, so at least one pixel is keyed; this makes sure
        // that some pixel stays opaque as well.
        EXPECT_LT(keyed, expected.width * expected.height);
    }
}

// Files that a reader must refuse: each load fails, leaves no pixels and says so.
class BrokenPictureTest : public ::testing::Test {
protected:
    // Writes the bytes under the given name and loads them. The whole list of log lines is
    // compared, so a second warning fails the test just as a missing one does. The checks are
    // EXPECTs, so a file wrongly accepted does not hide the ones after it.
    void ExpectRefused(const std::string& name, const std::string& bytes) {
        SCOPED_TRACE(name);
        m_directory.Write(name, bytes);
        // The decoders' own words about the damage come at the detail level.
        TCapturedLog log(eLogWarning);
        TPictureIO picture;
        EXPECT_FALSE(LoadPixels(picture, m_directory.File(name), eTransparencyUndefined));
        EXPECT_FALSE(picture.HasPixels());
        EXPECT_TRUE(picture.HasLoadFailed());
        EXPECT_EQ(log.Lines(), std::vector<std::string>{"Warning: Error reading data from image " +
                                                        m_directory.File(name)});
    }

    static std::string Truncated(const std::string& file, double part) {
        std::string bytes = ReadBytes(Path(file));
        return bytes.substr(0, size_t(bytes.size() * part));
    }

    // A 2 x 2 GIF with two colours and the given LZW data sub-blocks.
    static std::string TinyGif(uint8_t minCodeSize, const std::string& blocks) {
        std::string gif = "GIF89a";
        // The lengths are given because the bytes contain zeros; a string made from the bare
        // literal would end at the first one.
        gif += std::string("\x02\x00\x02\x00\x80\x00\x00", 7);
        gif += std::string("\x00\x00\x00\xff\xff\xff", 6);
        gif += std::string("\x2c\x00\x00\x00\x00\x02\x00\x02\x00\x00", 10);
        gif += char(minCodeSize);
        return gif + blocks + "\x3b";
    }

    TTempDirectory m_directory;
};

TEST_F(BrokenPictureTest, TruncatedFilesOfEveryFormatAreRefused) {
    const std::string jpeg =
        JpegTestHelpers::Compress(JpegTestHelpers::Pattern(40, 30, 3), 40, 30, 3);
    const std::string progressive =
        JpegTestHelpers::Compress(JpegTestHelpers::Pattern(40, 30, 3), 40, 30, 3, true);
    ExpectRefused("half.png", Truncated("rgb8.png", 0.5));
    ExpectRefused("head.png", Truncated("rgb8.png", 0.1));
    ExpectRefused("noend.png", Truncated("rgba8i.png", 0.97));
    ExpectRefused("half.gif", Truncated("noise.gif", 0.5));
    ExpectRefused("nodata.gif", Truncated("two.gif", 0.7));
    ExpectRefused("half.pcx", Truncated("rgb.pcx", 0.6));
    ExpectRefused("head.pcx", Truncated("rgb.pcx", 0.05));
    // A 256-colour PCX keeps its palette in the last 769 bytes of the file, so losing the last
    // tenth damages the palette even where the pixel data before it is complete.
    ExpectRefused("nopalette.pcx", Truncated("palette.pcx", 0.9));
    ExpectRefused("half.jpg", jpeg.substr(0, jpeg.size() / 2));
    ExpectRefused("header.jpg", jpeg.substr(0, 100));
    // A progressive JPEG holds a coarse form of the whole picture first and refines it later, so
    // three quarters of it may already look complete. It must be refused all the same.
    ExpectRefused("half_progressive.jpg", progressive.substr(0, progressive.size() * 3 / 4));
    ExpectRefused("empty.png", "");
}

TEST_F(BrokenPictureTest, DamagedHeadersAreRefused) {
    std::string png = ReadBytes(Path("rgb8.png"));
    png[1] = 'Q';
    ExpectRefused("signature.png", png);

    std::string gif = ReadBytes(Path("two.gif"));
    gif[2] = 'X';
    ExpectRefused("signature.gif", gif);

    ExpectRefused("marker11.pcx", ReadBytes(Path("marker11.pcx")));
    // Plane and bit counts the reader does not decode.
    for (const char* file :
         {"planes1bits1.pcx", "planes1bits4.pcx", "planes4bits8.pcx", "planes2bits1.pcx"}) {
        ExpectRefused(file, ReadBytes(Path(file)));
    }
    std::string pcx = ReadBytes(Path("rgb.pcx"));
    // x-max below x-min.
    pcx[8] = 0;
    pcx[9] = 0;
    // With x-max 0 and x-min 5 the width, x-max - x-min + 1, would come out as -4.
    pcx[4] = 5;
    ExpectRefused("backwards.pcx", pcx);
    // Read afresh, so that the bytes per line, set to 0 here, are the only damage in this file.
    pcx = ReadBytes(Path("rgb.pcx"));
    pcx[66] = 0;
    pcx[67] = 0;
    ExpectRefused("noline.pcx", pcx);

    // These are intact PNG bytes under other endings: the name decides how a file is read, and its
    // contents do not overrule that.
    ExpectRefused("picture.bmp", ReadBytes(Path("rgb8.png")));
    ExpectRefused("jpeg.jpg", ReadBytes(Path("rgb8.png")));
}

// Each block string is a length byte, that many data bytes and a closing 0. Codes are packed from
// the low bit up and may cross a byte: 0xCC followed by 0x01 reads as 100, 001 and 111, which are
// the codes 4, 1 and 7.
TEST_F(BrokenPictureTest, GifCodesOutsideTheTableAreRefused) {
    // Codes of 3 bits: clear (4), 1, then 7: the next free code is 6.
    ExpectRefused("beyond.gif", TinyGif(2, std::string("\x02\xcc\x01\x00", 4)));
    // Literal codes of 9 bits would index past the palette; 1 bit is no GIF size.
    ExpectRefused("wide.gif", TinyGif(9, std::string("\x01\x00\x00", 3)));
    ExpectRefused("narrow.gif", TinyGif(1, std::string("\x01\x00\x00", 3)));
}

// Old games hold GIFs whose data ends early with the end code, or whose first code after a
// clear is not defined yet. They decode as far as their data goes, the undefined code taken
// as 0; pixels never reached are transparent black, whatever the buffer held before.
TEST_F(BrokenPictureTest, GifsThatEndEarlyOrStartUndefinedDecodeAsFarAsTheyGo) {
    // Red, green, blue, alpha of each pixel; white is the colour key.
    const uint32_t black = 0x000000FF, white = 0xFFFFFFFF, keyed = 0xFFFFFF00, unset = 0;
    // Codes of 3 bits: clear (4), 0, 1, then the end code (5) before the third pixel.
    const std::string endsEarly("\x02\x44\x0a\x00", 4);
    // Clear, 7 (not defined, so 0), 1, then 6 (0 and 1).
    const std::string undefinedFirst("\x02\x7c\x0c\x00", 4);
    struct Case {
        const char* name;
        const std::string& blocks;
        int mode;
        std::vector<uint32_t> pixels;
    } cases[] = {
        {"early.gif", endsEarly, eTransparencyNone, {black, white, black, black}},
        {"early.gif", endsEarly, eTransparencyColorKey, {black, keyed, unset, unset}},
        {"undefined.gif", undefinedFirst, eTransparencyNone, {black, white, black, white}},
        {"undefined.gif", undefinedFirst, eTransparencyColorKey, {black, keyed, black, keyed}},
    };
    // Without a key the picture has no alpha, so a pixel never reached reads as 0x000000FF, the
    // same as palette colour 0. With the key there is a fourth byte, and such a pixel reads as 0
    // and differs from a black one that was decoded.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.name << " " << c.mode);
        m_directory.Write(c.name, TinyGif(2, c.blocks));
        // No case expects 0xEE, so a byte the decoder left alone would show. 64 bytes are more
        // than the 16 that 2 x 2 pixels of 4 bytes need.
        std::vector<uint8_t> buffer(64, 0xEE);
        TPictureIO picture;
        picture.SetBuffer(buffer);
        ASSERT_TRUE(LoadPixels(picture, m_directory.File(c.name), c.mode, 0xFFFFFF));
        std::vector<uint32_t> pixels;
        for (int y = 0; y < 2; ++y) {
            const uint8_t* at = picture.GetRow(y);
            for (int x = 0; x < 2; ++x) {
                uint8_t r, g, b, a;
                // ReadPixel() returns the address of the next pixel, so the loop need not know
                // whether a pixel takes 3 or 4 bytes.
                at = picture.ReadPixel(at, r, g, b, a);
                pixels.push_back(uint32_t(r) << 24 | uint32_t(g) << 16 | uint32_t(b) << 8 | a);
            }
        }
        EXPECT_EQ(pixels, c.pixels);
    }
}

TEST(PictureFormatsTest, JpegDecodesAsLibjpegDoes) {
    // Sizes such as 37 x 23 and 17 x 9 are not multiples of JPEG's 8 x 8 blocks, so the blocks at
    // the right and bottom edges are only partly used.
    struct Case {
        int width;
        int height;
        int channels;
        bool progressive;
    } cases[] = {{37, 23, 3, false}, {64, 48, 3, true}, {17, 9, 1, false}, {1, 1, 3, false}};
    TTempDirectory directory;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << "x" << c.channels
                                        << (c.progressive ? " progressive" : ""));
        const std::string file = JpegTestHelpers::Compress(
            JpegTestHelpers::Pattern(c.width, c.height, c.channels), c.width, c.height,
            c.channels, c.progressive);
        directory.Write("picture.jpg", file);
        PictureFixtures::TExpected expected;
        // JPEG loses detail, so the pattern itself is no yardstick and the helper's decoder
        // supplies the expected pixels. The call also fills in the expected width and height, and
        // a grey file comes back with three bytes a pixel too.
        const std::vector<uint8_t> rgb =
            JpegTestHelpers::Decompress(file, expected.width, expected.height);
        for (size_t i = 0; i < rgb.size(); i += 3) {
            expected.rgba.insert(expected.rgba.end(), {rgb[i], rgb[i + 1], rgb[i + 2], 255});
        }
        TPictureIO picture;
        ASSERT_TRUE(LoadPixels(picture, directory.File("picture.jpg"), eTransparencyUndefined));
        EXPECT_EQ(picture.GetTransparency(), eTransparencyNone);
        ExpectPixels(picture, expected, false);
    }
}

// A container entry is read through its virtual path: the reader comes from the entry's
// own name, and a hidden PNG size is restored under that name's key.
TEST(PictureFormatsTest, ContainerEntriesFindTheirReaderAndHiddenSizes) {
    ASSERT_TRUE(Containers().InitMainContainer(
        std::string(QV_CONTAINER_FIXTURES) + "/game.qvg", kGameKeyString));
    const std::string path = MakeVirtualPath("pictures\\pic.v2.png", eContainerMain, -1, 7);
    TPictureIO picture;
    ASSERT_TRUE(LoadPixels(picture, path, eTransparencyUndefined));
    ASSERT_EQ(picture.GetPixelWidth(), 4);
    ASSERT_EQ(picture.GetPixelHeight(), 3);
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 4; ++x) {
            // The picture holds red x * 50, green y * 60 and blue 128, so the pixel at (3, 2) is
            // 150, 120, 128, or 0x807896.
            EXPECT_EQ(picture.GetPixelColor({x, y}, 1.0f), x * 50 | (y * 60) << 8 | 128 << 16);
        }
    }

    // Under another name the size stays scrambled.
    TCapturedLog log;
    TPictureIO renamed;
    // The path differs from the first one only in its name. The result of the load is not checked,
    // because a scrambled size may make it fail or yield some other size, and both are accepted.
    renamed.Load(SpriteOf(MakeVirtualPath("pic.png", eContainerMain, -1, 7)),
                 TPictureIO::eLoadPixelsOnly);
    EXPECT_FALSE(renamed.GetPixelWidth() == 4 && renamed.GetPixelHeight() == 3);
}

TEST(PictureFormatsTest, HiddenSizesOfPicturesWeWroteComeBack) {
    TTempDirectory directory;
    TPictureIO source;
    ASSERT_TRUE(LoadPixels(source, Path("rgba8i.png"), eTransparencyNone));
    ASSERT_TRUE(source.SavePNG(directory.File("Frame.01.png")));

    TComposedFile container;
    container.Setup(-1, eContainerSaveGame, true);
    // AddFile() fills this in while the container is still being put together. The load at the end
    // relies on Write() having made the file and on the registry having opened it with the same
    // key string.
    std::string virtualPath;
    ASSERT_TRUE(container.AddFile(directory.File("Frame.01.png"), eEntryPngSizeHidden, false,
                                  virtualPath));
    ASSERT_TRUE(container.Write(directory.File("save.dat"), kSaveGameKeyString));
    ASSERT_TRUE(Containers().InitSaveGameContainer(directory.File("save.dat"),
                                                   kSaveGameKeyString));

    TPictureIO picture;
    ASSERT_TRUE(LoadPixels(picture, virtualPath, eTransparencyNone));
    ExpectPixels(picture, Expected("rgba8i.png"), true);
}

// The writer's file read back: palette files below 256 colours, with a transparent key
// entry, otherwise RGB or RGBA; pictures kept bottom row first or in blue-green-red order
// come out the right way.
TEST(PictureFormatsTest, WrittenPngsReadBackPixelForPixel) {
    // In a PNG, colour type 3 is a palette, 2 is RGB and 6 is RGBA. 255 and 256 colours stand on
    // either side of the palette limit, and 40 colours with alpha still give 6.
    struct Case {
        int colours;
        bool alpha;
        bool keyed;
        bool rgbOrder;
        bool bottomUp;
        int colourType;
    } cases[] = {
        {255, false, false, true, false, 3}, {256, false, false, true, false, 2},
        {16, false, true, true, false, 3},   {300, true, false, true, false, 6},
        {12, false, false, false, true, 3},  {1000, false, false, false, true, 2},
        {40, true, false, false, true, 6},
    };
    TTempDirectory directory;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.colours << " colours" << (c.alpha ? " alpha" : "")
                                        << (c.keyed ? " keyed" : "") << (c.rgbOrder ? "" : " bgr")
                                        << (c.bottomUp ? " bottom-up" : ""));
        const int width = 40, height = 30;
        const int bytesPerPixel = c.alpha || c.keyed ? 4 : 3;
        PictureFixtures::TExpected expected{width, height, {}};
        auto pixels = std::make_unique<uint8_t[]>(size_t(width) * height * bytesPerPixel);
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                const int index = (y * width + x) % c.colours;
                // The low byte of the index goes to red and the rest to green, so no two indexes
                // share a colour: 299 gives (43, 1, 129).
                const uint8_t r = uint8_t(index), g = uint8_t(index >> 8), b = uint8_t(index * 3);
                const uint8_t a = c.alpha ? uint8_t(x * 6) : 255;
                expected.rgba.insert(expected.rgba.end(), {r, g, b, a});
            }
        }
        TPictureIO picture;
        picture.SetPixels(std::move(pixels), width, height, bytesPerPixel == 4, c.rgbOrder,
                          c.bottomUp);
        // The pixels are filled in after SetPixels(), through GetRow() and WritePixel(), because
        // the picture then works out where row y lies and in which order its bytes go.
        for (int y = 0; y < height; ++y) {
            uint8_t* row = picture.GetRow(y);
            for (int x = 0; x < width; ++x) {
                const uint8_t* p = expected.Pixel(x, y);
                row = picture.WritePixel(row, p[0], p[1], p[2], p[3]);
            }
        }
        const int key = c.keyed ? 5 | 15 << 16 : 0;
        picture.SetTransparency(c.keyed ? eTransparencyColorKey : eTransparencyAlpha, key);
        // In the keyed case the buffer has a fourth byte, but alpha is declared absent, so
        // transparency can come only from the key.
        picture.SetHasAlpha(c.alpha);
        ASSERT_TRUE(picture.SavePNG(directory.File("out.png")));
        std::string encoded;
        ASSERT_TRUE(picture.EncodePNG(encoded));
        std::ifstream written(directory.File("out.png"), std::ios::binary);
        EXPECT_EQ(encoded, std::string(std::istreambuf_iterator<char>(written), {}))
            << "encoded into memory, the same file";

        TPictureIO back;
        ASSERT_TRUE(LoadPixels(back, directory.File("out.png"), eTransparencyNone));
        TFile file;
        ASSERT_TRUE(file.OpenRead(directory.File("out.png")));
        // Decoded pixels look the same from a palette as from RGB, so the header is read
        // separately to learn which type was written.
        TPicturePNG reader;
        int w = 0, h = 0;
        ASSERT_TRUE(reader.ReadHeader(file, w, h));
        EXPECT_EQ(reader.GetColorType(), c.colourType);
        // The expectation gets the key's alpha only now: the pixels went in with 255, and the 0
        // has to come out of the written file.
        if (c.keyed) {
            for (int y = 0; y < height; ++y) {
                for (int x = 0; x < width; ++x) {
                    uint8_t* p = &expected.rgba[(size_t(y) * width + x) * 4];
                    p[3] = p[0] == 5 && p[1] == 0 && p[2] == 15 ? 0 : 255;
                }
            }
        }
        ExpectPixels(back, expected, c.alpha || c.keyed);
    }
}

TEST(PictureFormatsTest, WritingWhereNoFileCanBeMadeFails) {
    TTempDirectory directory;
    TPictureIO picture;
    picture.SetPixels(std::make_unique<uint8_t[]>(12), 2, 2, false, true, false);
    TCapturedLog log;
    // The directory in this path does not exist and SavePNG() does not make it, so there is
    // nowhere to create the file.
    const std::string path = directory.File("missing/out.png");
    EXPECT_FALSE(picture.SavePNG(path));
    EXPECT_EQ(log.Lines(), std::vector<std::string>{"Warning: Could not create png-file " + path});
}

}  // namespace

namespace {

TEST(PicturePixelLookupTest, ColourKeysOfTheOldestSpriteFormComeFromThePicture) {
    const PictureFixtures::TExpected expected = Expected("rgb8.png");
    // (16, 8) is the last pixel of a 17 x 9 picture, and x = 17 and y = 9 are the first places
    // outside. Those and an absent file give no value instead of 0, which would be a valid black.
    const uint8_t* pixel = expected.Pixel(16, 8);
    EXPECT_EQ(PicturePixelColor(Path("rgb8.png"), 16, 8),
              std::optional<int32_t>(pixel[0] | pixel[1] << 8 | pixel[2] << 16));
    TCapturedLog log;
    EXPECT_EQ(PicturePixelColor(Path("rgb8.png"), 17, 0), std::nullopt);
    EXPECT_EQ(PicturePixelColor(Path("rgb8.png"), 0, 9), std::nullopt);
    EXPECT_EQ(PicturePixelColor(Path("missing.png"), 0, 0), std::nullopt);
    // Without a renderer the pixels are the picture's own.
    EXPECT_EQ(TGraphicsInterface::Instance(), nullptr);
}

}  // namespace
