/*
 * Encodes a picture's pixels as PNG through libpng, into a file or into memory, both through one
 * encoder that writes to a stdio stream. The pixels are first copied into an image struct: as
 * palette indices when no alpha is asked for and at most 255 distinct colours occur, otherwise as
 * RGB or RGBA bytes. libpng then gets row pointers into that copy, and its errors jump back to a
 * single setjmp and come out as false. The struct belongs to the caller of the function holding
 * the setjmp, so an error jump skips none of its destructors.
 */
#include <png.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <csetjmp>
#include <unordered_map>
#include <vector>

#include "base/atomic_file.h"
#include "base/log.h"
#include "graphics/picture_formats/picture_png.h"
#include "graphics/pictures/picture_mem.h"

namespace {

constexpr int kMaxPaletteColors = 256;

// libpng requires that an error handler does not return. The jump lands at the setjmp in
// WriteImage, which then returns false.
[[noreturn]] void OnWriteError(png_structp png, png_const_charp message) {
    LogDetail("PNG encoder: %s", message);
    png_longjmp(png, 1);
}

void OnWriteWarning(png_structp, png_const_charp message) {
    LogDetail("PNG encoder: %s", message);
}

// Packs a colour into a comparable key with red highest: 1, 2, 3 becomes 0x010203.
uint32_t RgbOf(uint8_t red, uint8_t green, uint8_t blue) {
    return uint32_t(red) << 16 | uint32_t(green) << 8 | blue;
}

// What goes into the file, prepared before libpng runs: one index per pixel with the
// palette, or the rows as red, green, blue (and alpha).
struct TPngImage {
    int width = 0;
    int height = 0;
    int colorType = PNG_COLOR_TYPE_RGB;
    int channels = 3;
    // Stays empty unless colorType is the palette type; WriteImage writes a palette whenever this
    // holds entries.
    std::vector<png_color> palette;
    // One alpha value per palette entry in the same order, filled only for colour-keyed palette
    // pictures.
    std::vector<png_byte> transparency;
    std::vector<png_byte> data;
    // Pointers into data, so data must not be resized once they are set.
    std::vector<png_bytep> rows;
};

// The distinct colours in order of first appearance, while there are fewer than 256.
bool CollectPalette(const TPictureMEM& picture, TPngImage& image) {
    // Maps each packed colour to its palette index. Alpha is left out, so pixels differing only in
    // alpha share an entry.
    std::unordered_map<uint32_t, uint8_t> indexOf;
    image.data.resize(size_t(image.width) * image.height);
    for (int y = 0; y < image.height; ++y) {
        const uint8_t* pixel = picture.GetRow(y);
        for (int x = 0; x < image.width; ++x) {
            uint8_t red, green, blue, alpha;
            pixel = picture.ReadPixel(pixel, red, green, blue, alpha);
            auto [entry, added] = indexOf.try_emplace(RgbOf(red, green, blue), 0);
            if (added) {
                // The check runs only for a new colour. With 255 entries, 255 + 1 reaches 256 and
                // the attempt ends, so the indices run from 0 to 254 and fit a byte. The palette
                // and data are left half filled for the caller to replace.
                if (image.palette.size() + 1 >= kMaxPaletteColors) return false;
                entry->second = uint8_t(image.palette.size());
                image.palette.push_back({red, green, blue});
            }
            image.data[size_t(y) * image.width + x] = entry->second;
        }
    }
    return true;
}

void CollectRows(const TPictureMEM& picture, TPngImage& image) {
    image.data.resize(size_t(image.width) * image.height * image.channels);
    png_byte* target = image.data.data();
    for (int y = 0; y < image.height; ++y) {
        const uint8_t* pixel = picture.GetRow(y);
        for (int x = 0; x < image.width; ++x) {
            uint8_t red, green, blue, alpha;
            // ReadPixel returns where the next pixel starts, so the pixel size need not be known
            // here.
            pixel = picture.ReadPixel(pixel, red, green, blue, alpha);
            *target++ = red;
            *target++ = green;
            *target++ = blue;
            if (image.channels == 4) *target++ = alpha;
        }
    }
}

void PrepareImage(const TPictureMEM& picture, int bytesPerPixel, bool alpha, TPngImage& image) {
    image.width = picture.GetPixelWidth();
    image.height = picture.GetPixelHeight();
    // Alpha rules out the palette form, since CollectPalette drops each pixel's alpha value.
    if (!alpha && CollectPalette(picture, image)) {
        image.colorType = PNG_COLOR_TYPE_PALETTE;
        image.channels = 1;
        if (picture.GetTransparency() == eTransparencyColorKey) {
            const int32_t key = picture.GetTransparencyColor();
            // The key colour holds red in its lowest byte, the reverse of RgbOf: a key of 0x0000FF
            // is pure red and becomes 0xFF0000 before it is compared.
            const uint32_t keyRgb = RgbOf(key & 0xFF, (key >> 8) & 0xFF, (key >> 16) & 0xFF);
            for (const png_color& colour : image.palette) {
                const bool isKey = RgbOf(colour.red, colour.green, colour.blue) == keyRgb;
                image.transparency.push_back(isKey ? 0 : 255);
            }
        }
    } else {
        // A failed palette attempt leaves its first colours behind; kept, they would make
        // WriteImage add a palette to a true-colour file.
        image.palette.clear();
        // The alpha channel needs four bytes per pixel both in the argument and in the picture;
        // otherwise the rows are written as plain RGB even when alpha was asked for.
        const bool rgba = alpha && bytesPerPixel == 4 && picture.GetBytesPerPixel() == 4;
        image.colorType = rgba ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB;
        image.channels = rgba ? 4 : 3;
        CollectRows(picture, image);
    }
    // Rows are packed without padding: 100 RGB pixels take 300 bytes, so row 2 starts at byte 600.
    const size_t rowBytes = size_t(image.width) * image.channels;
    for (int y = 0; y < image.height; ++y) image.rows.push_back(&image.data[y * rowBytes]);
}

// Only plain data may live in the frames between setjmp and libpng's longjmp.
bool WriteImage(png_structp png, png_infop info, std::FILE* stream, TPngImage& image,
                png_text* texts, int textCount) {
    // Returns 0 when first called and nonzero when OnWriteError jumps back. It has to come before
    // the other libpng calls here, since each of them may raise an error.
    if (setjmp(png_jmpbuf(png))) return false;
    png_init_io(png, stream);
    png_set_IHDR(png, info, png_uint_32(image.width), png_uint_32(image.height), 8,
                 image.colorType, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    if (!image.palette.empty()) {
        png_set_PLTE(png, info, image.palette.data(), int(image.palette.size()));
    }
    if (!image.transparency.empty()) {
        png_set_tRNS(png, info, image.transparency.data(), int(image.transparency.size()),
                     nullptr);
    }
    png_set_text(png, info, texts, textCount);
    // Palette, transparency and texts must be set before this call, which writes the chunks that
    // precede the pixel data.
    png_write_info(png, info);
    for (int y = 0; y < image.height; y += TPicturePNG::kRowsPerRead) {
        // The last batch may be shorter: 25 rows go out as 10, 10 and 5.
        const int count = std::min(TPicturePNG::kRowsPerRead, image.height - y);
        png_write_rows(png, &image.rows[size_t(y)], png_uint_32(count));
    }
    png_write_end(png, info);
    return true;
}

// Rows are read through the picture's row and colour order, so pictures kept bottom row
// first or in blue-green-red order are written the right way up and in their colours.
bool EncodeInto(std::FILE* stream, const TPictureMEM& picture, int width, int height,
                int bytesPerPixel, bool alpha) {
    // The size arguments must match the picture's, because the image buffers are sized from the
    // picture itself.
    if (!picture.HasPixels() || width != picture.GetPixelWidth() ||
        height != picture.GetPixelHeight()) {
        return false;
    }
    TPngImage image;
    PrepareImage(picture, bytesPerPixel, alpha, image);
    png_text texts[3] = {};
    const char* keys[3] = {"Title", "Author", "Description"};
    const char* values[3] = {TPicturePNG::kTitle, TPicturePNG::kAuthor, TPicturePNG::kDescription};
    for (int i = 0; i < 3; ++i) {
        texts[i].compression = PNG_TEXT_COMPRESSION_NONE;
        // The casts are needed because png_text has non-const pointers; png_set_text copies the
        // strings.
        texts[i].key = const_cast<char*>(keys[i]);
        texts[i].text = const_cast<char*>(values[i]);
    }
    png_structp png =
        png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, OnWriteError, OnWriteWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // If either libpng struct could not be created, info is null and nothing is written. The
    // destroy call below accepts null structs, so it serves each outcome.
    const bool written = info && WriteImage(png, info, stream, image, texts, 3);
    png_destroy_write_struct(&png, &info);
    return written;
}

}  // namespace

bool TPicturePNG::Write(const std::string& fileName, const TPictureMEM& picture, int width,
                        int height, int bytesPerPixel, bool alpha) {
    TReplacingFile file;
    if (!file.Open(fileName)) {
        LogWarning("Could not create png-file %s", fileName);
        return false;
    }
    // Commit is reached only after a successful encode, so a partly written picture is never
    // committed.
    if (!EncodeInto(file.Stream(), picture, width, height, bytesPerPixel, alpha) ||
        !file.Commit()) {
        LogWarning("Error writing png-file %s", fileName);
        return false;
    }
    return true;
}

bool TPicturePNG::Encode(const TPictureMEM& picture, int width, int height, int bytesPerPixel,
                         bool alpha, std::string& encoded) {
    char* data = nullptr;
    size_t size = 0;
    std::FILE* stream = open_memstream(&data, &size);
    if (!stream) return false;
    const bool written = EncodeInto(stream, picture, width, height, bytesPerPixel, alpha);
    // The stream is closed even after a failed encode. Closing flushes it and makes data and size
    // final, so they are read only afterwards.
    const bool closed = std::fclose(stream) == 0;
    // On failure the caller's string keeps its former content.
    if (written && closed) encoded.assign(data, size);
    // The buffer made by open_memstream belongs to the caller and outlives the stream, so it is
    // freed here on success and failure alike.
    std::free(data);
    if (!written || !closed) {
        LogWarning("Error encoding a png picture");
        return false;
    }
    return true;
}
