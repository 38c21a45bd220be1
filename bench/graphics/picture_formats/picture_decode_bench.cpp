// Decode throughput of PNG and JPEG pictures through the picture readers, against libpng
// and libjpeg reading the same files whole into a pixel buffer, as their manuals show
// (png_read_image over the rows of the whole picture, jpeg_read_scanlines with every row
// still to come). Both sides' pixels are compared. Prints the ratio of the two times; items
// per second count the decoded pixels of both.
#include <benchmark/benchmark.h>
#include <png.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include <jpeglib.h>

#include "graphics/jpeg_test_helpers.h"
#include "graphics/pictures/picture_io.h"
#include "support/bench_check.h"
#include "support/temp_directory.h"

namespace {

// The writers, the reader's buffer and the item count all take their size from these two, so a
// change here keeps them in step.
constexpr int kWidth = 1024;
constexpr int kHeight = 768;

// A scene-like picture: gradients with some texture, and an alpha channel when asked.
std::string WritePng(const std::string& path, bool alpha) {
    TPictureIO picture;
    const int bytesPerPixel = alpha ? 4 : 3;
    picture.SetPixels(std::make_unique<uint8_t[]>(size_t(kWidth) * kHeight * bytesPerPixel),
                      kWidth, kHeight, alpha, true, false);
    // The fixed seed makes the same picture on every run. The unsigned product wraps around, as
    // the generator needs.
    uint32_t noise = 12345;
    for (int y = 0; y < kHeight; ++y) {
        uint8_t* row = picture.GetRow(y);
        for (int x = 0; x < kWidth; ++x) {
            noise = noise * 1103515245 + 12345;
            // The top four bits give a grain of 0 to 15. The low bits of such a generator repeat
            // after few steps and would show as a pattern.
            const uint8_t grain = uint8_t(noise >> 28);
            // Red and green may wrap: at x = 1023 with grain 15, 255 + 15 = 270 is stored as 14.
            // The first 200 columns are given alpha 0, so the picture with alpha has both
            // transparent and opaque pixels to compare.
            row = picture.WritePixel(row, uint8_t(x / 4 + grain), uint8_t(y / 3 + grain),
                                     uint8_t((x + y) / 8), uint8_t(x < 200 ? 0 : 255));
        }
    }
    picture.SetHasAlpha(alpha);
    picture.SavePNG(path);
    return path;
}

std::string WriteJpeg(const std::string& path) {
    std::string file = JpegTestHelpers::Compress(JpegTestHelpers::Pattern(kWidth, kHeight, 3),
                                                 kWidth, kHeight, 3);
    std::FILE* out = std::fopen(path.c_str(), "wb");
    std::fwrite(file.data(), 1, file.size(), out);
    std::fclose(out);
    return path;
}

// A picture decoded by the bare library: packed top-down rows, red first.
struct TBarePixels {
    // Holds height rows of width * channels bytes with no padding between them, which SamePixels
    // relies on to find a row.
    std::vector<uint8_t> bytes;
    int width = 0;
    int height = 0;
    int channels = 0;
};

// libpng with the readers' transforms, the whole picture read at once.
bool BarePng(const std::string& path, TBarePixels& pixels) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file)
        return false;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng reports a fatal error by jumping back here, so a broken file ends in this branch and
    // counts as not decoded.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        std::fclose(file);
        return false;
    }
    png_init_io(png, file);
    png_read_info(png, info);
    // Palettes and low bit depths are expanded, 16-bit samples cut to 8 and grey turned into RGB,
    // so what comes out has three or four channels of one byte each.
    png_set_expand(png);
    png_set_strip_16(png);
    png_set_gray_to_rgb(png);
    png_set_interlace_handling(png);
    // Has to follow the transforms and come before the sizes are asked for: only then do the row
    // bytes and channels describe the output, here 3072 bytes a row for RGB and 4096 for RGBA.
    png_read_update_info(png, info);
    const size_t rowBytes = png_get_rowbytes(png, info);
    pixels.width = int(png_get_image_width(png, info));
    pixels.height = int(png_get_image_height(png, info));
    pixels.channels = png_get_channels(png, info);
    pixels.bytes.resize(rowBytes * size_t(pixels.height));
    std::vector<png_bytep> rows(size_t(pixels.height));
    // The rows point into the one buffer, so it must have its final size before this and not be
    // resized until the image is read.
    for (size_t y = 0; y < rows.size(); ++y) rows[y] = &pixels.bytes[y * rowBytes];
    png_read_image(png, rows.data());
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    std::fclose(file);
    return true;
}

bool BareJpeg(const std::string& path, TBarePixels& pixels) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file)
        return false;
    jpeg_decompress_struct info;
    jpeg_error_mgr errors;
    // The error handler has to be in place before the decompressor is created, since creating it
    // can already report an error.
    info.err = jpeg_std_error(&errors);
    jpeg_create_decompress(&info);
    jpeg_stdio_src(&info, file);
    jpeg_read_header(&info, TRUE);
    // Reading the header picks a default colour space, and starting the decompression fixes it, so
    // the choice belongs between the two. RGB is what makes the three bytes per pixel below right.
    info.out_color_space = JCS_RGB;
    jpeg_start_decompress(&info);
    const size_t rowBytes = size_t(info.output_width) * 3;
    pixels.width = int(info.output_width);
    pixels.height = int(info.output_height);
    pixels.channels = 3;
    pixels.bytes.resize(rowBytes * info.output_height);
    std::vector<JSAMPROW> rows(info.output_height);
    for (size_t y = 0; y < rows.size(); ++y) rows[y] = &pixels.bytes[y * rowBytes];
    // One call may return fewer rows than asked for. It moves output_scanline on by what it
    // delivered: after 2 of 768 rows, the next call asks for 766, starting at rows[2].
    while (info.output_scanline < info.output_height) {
        jpeg_read_scanlines(&info, &rows[info.output_scanline],
                            info.output_height - info.output_scanline);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    std::fclose(file);
    return true;
}

// What a loader thread does: pixels only, into a buffer of its own.
struct TReaderPicture {
    // Four bytes per pixel, enough for either kind of picture. Declared before the picture that is
    // given its address, so it is destroyed after it.
    std::vector<uint8_t> buffer = std::vector<uint8_t>(size_t(kWidth) * kHeight * 4);
    std::unique_ptr<TPictureIO> picture;
};

// Each call makes a new picture object over the same buffer, so the timed part includes making the
// object but not allocating the pixels.
bool Reader(const std::string& path, TReaderPicture& output) {
    TSprite sprite;
    sprite.SetPath(path);
    output.picture = std::make_unique<TPictureIO>();
    output.picture->SetBuffer({output.buffer.data(), output.buffer.size()});
    return output.picture->Load(sprite, TPictureIO::eLoadPixelsOnly);
}

// Whether the reader's picture holds the bare pixels. A fully transparent pixel's colour is
// not compared: the reader makes it black, so that filtering at its edge adds no colour.
bool SamePixels(const TPictureIO& picture, const TBarePixels& bare) {
    if (picture.GetPixelWidth() != bare.width || picture.GetPixelHeight() != bare.height)
        return false;
    for (int y = 0; y < bare.height; ++y) {
        const uint8_t* ours = picture.GetRow(y);
        const uint8_t* theirs = &bare.bytes[size_t(y) * size_t(bare.width) * bare.channels];
        for (int x = 0; x < bare.width; ++x, theirs += bare.channels) {
            uint8_t red, green, blue, alpha;
            ours = picture.ReadPixel(ours, red, green, blue, alpha);
            // A file without alpha must read as opaque.
            const uint8_t expectedAlpha = bare.channels == 4 ? theirs[3] : 255;
            if (alpha != expectedAlpha)
                return false;
            if (alpha != 0 && (red != theirs[0] || green != theirs[1] || blue != theirs[2]))
                return false;
        }
    }
    return true;
}

// Times one decode. Success goes out through a parameter, so the caller checks it after the clock
// has stopped.
template <typename Decode, typename Output>
double Seconds(Decode decode, const std::string& path, Output& output, bool& decoded) {
    auto start = std::chrono::steady_clock::now();
    decoded = decode(path, output);
    // Makes the compiler treat the decoded bytes as used, so their writes are finished before the
    // clock is read.
    benchmark::ClobberMemory();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void Compare(benchmark::State& state, const std::string& path,
             bool (*bare)(const std::string&, TBarePixels&)) {
    // Both outputs outlive the loop: after the first iteration the bare side reuses its byte
    // buffer, as the reader does its own.
    TReaderPicture picture;
    TBarePixels pixels;
    double bareSeconds = 0;
    double readerSeconds = 0;
    for (auto _ : state) {
        bool bareDecoded = false;
        bool readerDecoded = false;
        bareSeconds += Seconds(bare, path, pixels, bareDecoded);
        readerSeconds += Seconds(Reader, path, picture, readerDecoded);
        // The pixels are compared only once both decodes succeeded, and outside the two summed
        // times.
        if (!BenchCheck(state, bareDecoded && readerDecoded, "a picture was not decoded") ||
            !BenchCheck(state, SamePixels(*picture.picture, pixels),
                        "the reader's pixels differ from the library's")) {
            return;
        }
    }
    // The sum is divided by the iterations: 0.5 s over 100 iterations shows as 5 ms.
    state.counters["bare_ms"] =
        benchmark::Counter(bareSeconds * 1000, benchmark::Counter::kAvgIterations);
    state.counters["reader_ms"] =
        benchmark::Counter(readerSeconds * 1000, benchmark::Counter::kAvgIterations);
    // Above 1 the reader is the slower side.
    state.counters["ratio"] = readerSeconds / bareSeconds;
    // Each iteration decodes the picture twice, 1,572,864 pixels in all. The 64-bit factor comes
    // first so that the product cannot overflow an int.
    state.SetItemsProcessed(int64_t(state.iterations()) * 2 * kWidth * kHeight);
}

class TFiles {
public:
    TFiles()
        : rgbPng(WritePng(m_directory.File("scene.png"), false)),
          rgbaPng(WritePng(m_directory.File("sprite.png"), true)),
          jpeg(WriteJpeg(m_directory.File("scene.jpg"))) {}

private:
    // Must stay declared ahead of the paths: members are initialised in this order, and the
    // writers need the directory.
    TTempDirectory m_directory;

public:
    const std::string rgbPng;
    const std::string rgbaPng;
    const std::string jpeg;
};

// The files are written once, at the first call. That happens while Compare's arguments are
// evaluated, before its loop, so writing them is not timed.
const TFiles& Files() {
    static const TFiles files;
    return files;
}

void BM_PngRgbAgainstBareLibpng(benchmark::State& state) {
    Compare(state, Files().rgbPng, BarePng);
}
void BM_PngRgbaAgainstBareLibpng(benchmark::State& state) {
    Compare(state, Files().rgbaPng, BarePng);
}
void BM_JpegAgainstBareLibjpeg(benchmark::State& state) { Compare(state, Files().jpeg, BareJpeg); }

BENCHMARK(BM_PngRgbAgainstBareLibpng)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PngRgbaAgainstBareLibpng)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_JpegAgainstBareLibjpeg)->Unit(benchmark::kMillisecond);

}  // namespace
