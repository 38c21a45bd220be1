#pragma once

#include <png.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The demo's bitmap fonts read by the test from the font sheets the build made, so that a
// text on the screen is checked by its words: the test draws the expected words with the
// sheet's glyphs and looks for exactly those pixels on the screen.
namespace Demo {

// The sheets hold one glyph per character of this alphabet, side by side, all of one width;
// lower case letters are drawn as capitals. A blank advances by three glyph cells of ink: 9
// pixels in the speakers' fonts, 6 in the savegame captions'.
constexpr std::string_view kFontAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789.,!?'-:>_/\"|";
constexpr int kFontSpaceWidth = 9;
constexpr int kCaptionSpaceWidth = 6;

// A picture of a few words: each pixel a colour, or none where the glyphs leave the
// background.
struct TWordPicture {
    int width = 0, height = 0;
    std::vector<std::optional<uint32_t>> pixels;

    std::optional<uint32_t> At(int x, int y) const { return pixels[size_t(y * width + x)]; }
};

class TDemoFont {
public:
    // The sheet's file name below the demo's gfx folder ("font_hero.png"), and the font's
    // blank, three glyph cells of ink.
    explicit TDemoFont(const std::string& sheet, int spaceWidth = kFontSpaceWidth)
        : m_spaceWidth(spaceWidth) {
        Load(std::string(QV_DEMO_DIR) + "/gfx/" + sheet);
    }

    bool IsLoaded() const { return m_width > 0; }

    // The words as the font draws them on one line; an empty picture when a character is not
    // in the font.
    TWordPicture Draw(std::string_view text) const {
        const int cell = m_width / int(kFontAlphabet.size());
        TWordPicture word;
        word.height = m_height;
        for (char c : text) word.width += c == ' ' ? m_spaceWidth : cell;
        word.pixels.assign(size_t(word.width * word.height), std::nullopt);
        int left = 0;
        for (char c : text) {
            if (c == ' ') {
                left += m_spaceWidth;
                continue;
            }
            const size_t glyph = kFontAlphabet.find(char(c >= 'a' && c <= 'z' ? c - 32 : c));
            if (glyph == std::string_view::npos) return {};
            for (int y = 0; y < m_height; ++y) {
                for (int x = 0; x < cell; ++x) {
                    const uint32_t pixel = m_pixels[size_t(y * m_width) + glyph * size_t(cell) + size_t(x)];
                    if (pixel >> 24) word.pixels[size_t(y * word.width + left + x)] = pixel & 0xFFFFFF;
                }
            }
            left += cell;
        }
        return word;
    }

private:
    // The sheet as 0xAARRGGBB, read with libpng.
    void Load(const std::string& path) {
        png_image image{};
        image.version = PNG_IMAGE_VERSION;
        if (!png_image_begin_read_from_file(&image, path.c_str())) return;
        image.format = PNG_FORMAT_BGRA;
        std::vector<uint32_t> pixels(size_t(image.width) * image.height);
        if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) return;
        m_pixels = std::move(pixels);
        m_width = int(image.width);
        m_height = int(image.height);
    }

    int m_spaceWidth;
    std::vector<uint32_t> m_pixels;
    int m_width = 0, m_height = 0;
};

}  // namespace Demo
