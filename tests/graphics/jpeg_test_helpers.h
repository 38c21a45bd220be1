/*
 * Supplies JPEG data and the pixels to check it against, all in memory. Pattern makes the pixels,
 * Compress turns them into the bytes of a file, and Decompress gives back RGB pixels together with
 * the size. Pixels are packed row after row from the top, one byte a channel and without padding.
 * Errors go to libjpeg's standard handler, which ends the process, so the input has to be well
 * formed.
 */
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstdio>
#include <string>
#include <vector>

#include <jpeglib.h>

// JPEG files made and read with libjpeg alone: fixtures for the reader, and the bare
// library to compare it with.
namespace JpegTestHelpers {

// Compresses RGB pixels (or grey ones with one channel); progressive on request.
inline std::string Compress(const std::vector<uint8_t>& pixels, int width, int height,
                            int channels, bool progressive = false, int quality = 90) {
    jpeg_compress_struct info;
    jpeg_error_mgr errors;
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    // libjpeg allocates the buffer itself and may replace it as the data grows. The pointer and
    // size are final after jpeg_finish_compress, and the memory is released with free, not delete.
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = JDIMENSION(width);
    info.image_height = JDIMENSION(height);
    info.input_components = channels;
    info.in_color_space = channels == 1 ? JCS_GRAYSCALE : JCS_RGB;
    // The defaults depend on the input colour space, so that is set first; quality and progression
    // come afterwards, or the defaults would overwrite them.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    if (progressive) jpeg_simple_progression(&info);
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        JSAMPROW row = const_cast<JSAMPROW>(&pixels[size_t(info.next_scanline) * width * channels]);
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    std::string file(reinterpret_cast<const char*>(buffer), size);
    free(buffer);
    return file;
}

// The RGB pixels libjpeg itself decodes a well-formed file to.
inline std::vector<uint8_t> Decompress(const std::string& file, int& width, int& height) {
    jpeg_decompress_struct info;
    jpeg_error_mgr errors;
    info.err = jpeg_std_error(&errors);
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(file.data()), file.size());
    jpeg_read_header(&info, TRUE);
    // Has to stand between reading the header, which chooses a default colour space, and starting
    // the decompression, which fixes it. Grey files then also give three channels.
    info.out_color_space = JCS_RGB;
    jpeg_start_decompress(&info);
    width = int(info.output_width);
    height = int(info.output_height);
    std::vector<uint8_t> pixels(size_t(width) * height * 3);
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = &pixels[size_t(info.output_scanline) * width * 3];
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return pixels;
}

// A picture with smooth gradients and a few hard edges.
inline std::vector<uint8_t> Pattern(int width, int height, int channels) {
    std::vector<uint8_t> pixels(size_t(width) * height * channels);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            uint8_t* p = &pixels[(size_t(y) * width + x) * channels];
            // The maximum with 1 avoids a division by zero for a picture one pixel wide. At a
            // width of 17 the ramp runs from 0 over 127 at x = 8 to 255.
            p[0] = uint8_t(x * 255 / std::max(width - 1, 1));
            if (channels == 3) {
                p[1] = uint8_t(y * 255 / std::max(height - 1, 1));
                // Squares of 8 by 8 pixels alternate: (8, 0) gives 1 and so 200, (8, 8) gives 2
                // and so 40.
                p[2] = uint8_t(((x / 8 + y / 8) & 1) ? 200 : 40);
            }
        }
    }
    return pixels;
}

}  // namespace JpegTestHelpers
