/*
 * Gives the picture tests their reference data and the comparison against it. Path joins a fixture
 * name to the fixture directory, ReadBytes takes in a whole file, and Manifest and Expected parse
 * such bytes into file entries and RGBA pixels. A test decodes a fixture, for example through
 * SpriteOf, and hands the result with its TExpected to ExpectPixels.
 */
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "graphics/fake_renderer.h"
#include "graphics/pictures/picture_io.h"

// The pictures made by make_pictures.py and the pixels each must decode to.
namespace PictureFixtures {

inline std::string Path(const std::string& name) {
    return std::string(QV_PICTURE_FIXTURES) + "/" + name;
}

// A file that cannot be opened gives an empty string, not an error, so Manifest then returns an
// empty list.
inline std::string ReadBytes(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

struct TEntry {
    std::string file;
    bool hasAlpha = false;
};

inline std::vector<TEntry> Manifest() {
    std::vector<TEntry> entries;
    std::istringstream lines(ReadBytes(Path("pictures.manifest")));
    TEntry entry;
    int alpha = 0;
    // Ends at the first entry that lacks a name or a number; names must not contain blanks.
    while (lines >> entry.file >> alpha) {
        entry.hasAlpha = alpha != 0;
        entries.push_back(entry);
    }
    return entries;
}

// Width, height and RGBA pixels, top row first.
struct TExpected {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;

    const uint8_t* Pixel(int x, int y) const { return &rgba[(size_t(y) * width + x) * 4]; }
};

inline TExpected Expected(const std::string& file) {
    std::string bytes = ReadBytes(Path(file.substr(0, file.rfind('.')) + ".rgba"));
    TExpected expected;
    auto u32 = [&](size_t at) {
        // The uint8_t casts keep bytes from 0x80 up from turning negative. The low byte comes
        // first, so 11 00 00 00 in hex is 17.
        return int(uint8_t(bytes[at]) | uint8_t(bytes[at + 1]) << 8 |
                   uint8_t(bytes[at + 2]) << 16 | uint32_t(uint8_t(bytes[at + 3])) << 24);
    };
    expected.width = u32(0);
    expected.height = u32(4);
    expected.rgba.assign(bytes.begin() + 8, bytes.end());
    return expected;
}

}  // namespace PictureFixtures

// Every pixel of the picture equals the expected one; alpha counts only with 4 bytes per
// pixel. Reports the first few differences.
inline void ExpectPixels(const TPictureMEM& picture, const PictureFixtures::TExpected& expected,
                         bool withAlpha) {
    // A wrong size ends the helper here, before the loops would read past either picture.
    ASSERT_EQ(picture.GetPixelWidth(), expected.width);
    ASSERT_EQ(picture.GetPixelHeight(), expected.height);
    ASSERT_TRUE(picture.HasPixels());
    int wrong = 0;
    for (int y = 0; y < expected.height; ++y) {
        const uint8_t* pixel = picture.GetRow(y);
        for (int x = 0; x < expected.width; ++x) {
            uint8_t r, g, b, a;
            // ReadPixel returns the next pixel, while GetRow finds each row anew because rows may
            // lie bottom first in memory.
            pixel = picture.ReadPixel(pixel, r, g, b, a);
            const uint8_t* want = expected.Pixel(x, y);
            const bool same = r == want[0] && g == want[1] && b == want[2] &&
                              (!withAlpha || a == want[3]);
            // The count rises for differing pixels only, and past five it goes on without a
            // message.
            if (!same && wrong++ < 5) {
                ADD_FAILURE() << "pixel (" << x << ", " << y << ") is " << int(r) << "," << int(g)
                              << "," << int(b) << "," << int(a) << " instead of " << int(want[0])
                              << "," << int(want[1]) << "," << int(want[2]) << ","
                              << int(want[3]);
            }
        }
    }
    EXPECT_EQ(wrong, 0);
}

// A sprite of the file in the given transparency mode.
inline TSprite SpriteOf(const std::string& path, int mode = eTransparencyUndefined,
                        int colour = 0) {
    TSprite sprite;
    sprite.SetPath(path);
    sprite.SetTransparency(mode, colour);
    return sprite;
}
