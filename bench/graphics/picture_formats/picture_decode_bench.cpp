// Decode throughput of PNG and JPEG pictures through the picture readers, against libpng
// and libjpeg read directly into a pixel buffer, on the same files. Prints the ratio of the
// two times; items per second count the decoded pixels of both.

#include <benchmark/benchmark.h>
#include <png.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include <jpeglib.h>

#include "graphics/jpeg_test_helpers.h"
#include "graphics/pictures/picture_io.h"
#include "support/temp_directory.h"

namespace {

constexpr int kWidth = 1024;
constexpr int kHeight = 768;

// A scene-like picture: gradients with some texture, and an alpha channel when asked.
std::string WritePng(const std::string& path, bool alpha) {
    TPictureIO picture;
    const int bytesPerPixel = alpha ? 4 : 3;
    picture.SetPixels(std::make_unique<uint8_t[]>(size_t(kWidth) * kHeight * bytesPerPixel),
                      kWidth, kHeight, alpha, true, false);
    uint32_t noise = 12345;
    for (int y = 0; y < kHeight; ++y) {
        uint8_t* row = picture.GetRow(y);
        for (int x = 0; x < kWidth; ++x) {
            noise = noise * 1103515245 + 12345;
            const uint8_t grain = uint8_t(noise >> 28);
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

// libpng with the readers' transforms, rows copied into the pixel buffer.
size_t BarePng(const std::string& path, std::vector<uint8_t>& pixels) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_init_io(png, file);
    png_read_info(png, info);
    png_set_expand(png);
    png_set_strip_16(png);
    png_set_gray_to_rgb(png);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    const size_t rowBytes = png_get_rowbytes(png, info);
    const png_uint_32 height = png_get_image_height(png, info);
    std::vector<uint8_t> rows(rowBytes * 10);
    std::vector<png_bytep> pointers(10);
    for (int i = 0; i < 10; ++i) pointers[i] = &rows[i * rowBytes];
    for (png_uint_32 y = 0; y < height; y += 10) {
        const png_uint_32 count = std::min<png_uint_32>(10, height - y);
        png_read_rows(png, pointers.data(), nullptr, count);
        std::copy_n(rows.data(), count * rowBytes, &pixels[y * rowBytes]);
    }
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    std::fclose(file);
    return rowBytes * height;
}

size_t BareJpeg(const std::string& path, std::vector<uint8_t>& pixels) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    jpeg_decompress_struct info;
    jpeg_error_mgr errors;
    info.err = jpeg_std_error(&errors);
    jpeg_create_decompress(&info);
    jpeg_stdio_src(&info, file);
    jpeg_read_header(&info, TRUE);
    info.out_color_space = JCS_RGB;
    jpeg_start_decompress(&info);
    const size_t rowBytes = size_t(info.output_width) * 3;
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = &pixels[info.output_scanline * rowBytes];
        jpeg_read_scanlines(&info, &row, 1);
    }
    const size_t size = rowBytes * info.output_height;
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    std::fclose(file);
    return size;
}

// What a loader thread does: pixels only, into a buffer of its own.
size_t Reader(const std::string& path, std::vector<uint8_t>& buffer) {
    TSprite sprite;
    sprite.SetPath(path);
    TPictureIO picture;
    picture.SetBuffer({buffer.data(), buffer.size()});
    picture.Load(sprite, TPictureIO::eLoadPixelsOnly);
    return size_t(picture.GetRowBytes()) * picture.GetPixelHeight();
}

template <typename Decode>
double Seconds(Decode decode, const std::string& path, std::vector<uint8_t>& pixels) {
    auto start = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(decode(path, pixels));
    benchmark::ClobberMemory();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void Compare(benchmark::State& state, const std::string& path,
             size_t (*bare)(const std::string&, std::vector<uint8_t>&)) {
    std::vector<uint8_t> pixels(size_t(kWidth) * kHeight * 4);
    double bareSeconds = 0;
    double readerSeconds = 0;
    for (auto _ : state) {
        bareSeconds += Seconds(bare, path, pixels);
        readerSeconds += Seconds(Reader, path, pixels);
    }
    state.counters["bare_ms"] =
        benchmark::Counter(bareSeconds * 1000, benchmark::Counter::kAvgIterations);
    state.counters["reader_ms"] =
        benchmark::Counter(readerSeconds * 1000, benchmark::Counter::kAvgIterations);
    state.counters["ratio"] = readerSeconds / bareSeconds;
    state.SetItemsProcessed(int64_t(state.iterations()) * 2 * kWidth * kHeight);
}

class TFiles {
public:
    TFiles()
        : rgbPng(WritePng(m_directory.File("scene.png"), false)),
          rgbaPng(WritePng(m_directory.File("sprite.png"), true)),
          jpeg(WriteJpeg(m_directory.File("scene.jpg"))) {}

private:
    TTempDirectory m_directory;

public:
    const std::string rgbPng;
    const std::string rgbaPng;
    const std::string jpeg;
};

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
