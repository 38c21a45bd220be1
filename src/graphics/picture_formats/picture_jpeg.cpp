/*
 * Decodes JPEG data with libjpeg, which pulls its input from a TFile through the source callbacks
 * defined here. Both public methods allocate a TJpegRead and hand it to ReadSize or ReadPixels,
 * which set the escape point and then call Begin to attach the file and read the header. A libjpeg
 * error jumps from ExitOnError back to that escape point, where the decompressor is destroyed and
 * false returned. Nothing is kept between the two public calls: decoding starts again at the
 * beginning of the file.
 */
#include "graphics/picture_formats/picture_jpeg.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <memory>

#include <jpeglib.h>
#include <jerror.h>

#include "base/log.h"
#include "graphics/pictures/picture_mem.h"
#include "model/files/file.h"

namespace {

constexpr size_t kInputBytes = 65536;
constexpr int kScanlinesPerRead = 10;
// Must not be less than kScanlinesPerRead, since one read may fill that many rows.
constexpr int kRowBufferRows = 15;

// The libjpeg state of one read, with the way back out of the library on an error. Only
// plain data lives here: libjpeg leaves through longjmp, past any destructor.
struct TJpegRead {
    jpeg_decompress_struct info;
    jpeg_error_mgr errors;
    jpeg_source_mgr source;
    std::jmp_buf escape;
    TFile* file;
    JOCTET input[kInputBytes];
};

TJpegRead& ReadOf(j_common_ptr info) { return *static_cast<TJpegRead*>(info->client_data); }

void LogMessage(j_common_ptr info) {
    char message[JMSG_LENGTH_MAX];
    info->err->format_message(info, message);
    LogDetail("JPEG decoder: %s", message);
}

// libjpeg requires that its error_exit handler does not return, hence the jump.
[[noreturn]] void ExitOnError(j_common_ptr info) {
    LogMessage(info);
    std::longjmp(ReadOf(info).escape, 1);
}

void InitSource(j_decompress_ptr) {}

boolean FillInput(j_decompress_ptr info) {
    TJpegRead& read = ReadOf(reinterpret_cast<j_common_ptr>(info));
    const size_t got = read.file->Read(read.input, kInputBytes);
    // ERREXIT ends in ExitOnError and does not return, so the loop in SkipInput cannot spin on an
    // exhausted file.
    if (got == 0) ERREXIT(info, JERR_INPUT_EOF);
    read.source.next_input_byte = read.input;
    read.source.bytes_in_buffer = got;
    return TRUE;
}

void SkipInput(j_decompress_ptr info, long count) {
    jpeg_source_mgr& source = *info->src;
    // Skipping 100 bytes with 30 buffered drops those 30, refills, and then steps 70 into the new
    // block. A count of zero or less changes nothing.
    while (count > long(source.bytes_in_buffer)) {
        count -= long(source.bytes_in_buffer);
        FillInput(info);
    }
    if (count > 0) {
        source.next_input_byte += count;
        source.bytes_in_buffer -= size_t(count);
    }
}

void TermSource(j_decompress_ptr) {}

// Sets up the decompressor on the file from its start; the caller has set the escape.
void Begin(TJpegRead& read, TFile& file) {
    read.file = &file;
    file.Seek(0, 0);
    // The error manager has to be in place before jpeg_create_decompress is called.
    read.info.err = jpeg_std_error(&read.errors);
    read.errors.error_exit = ExitOnError;
    read.errors.output_message = LogMessage;
    jpeg_create_decompress(&read.info);
    read.info.client_data = &read;
    read.source.init_source = InitSource;
    read.source.fill_input_buffer = FillInput;
    read.source.skip_input_data = SkipInput;
    read.source.resync_to_restart = jpeg_resync_to_restart;
    read.source.term_source = TermSource;
    // An empty buffer makes libjpeg call FillInput for its first byte.
    read.source.bytes_in_buffer = 0;
    read.source.next_input_byte = nullptr;
    read.info.src = &read.source;
    jpeg_read_header(&read.info, TRUE);
}

bool ReadSize(TJpegRead& read, TFile& file, int& width, int& height) {
    // The escape is set here and not inside Begin, because longjmp may only return to a function
    // that is still running.
    if (setjmp(read.escape)) {
        jpeg_destroy_decompress(&read.info);
        return false;
    }
    Begin(read, file);
    width = int(read.info.image_width);
    height = int(read.info.image_height);
    jpeg_destroy_decompress(&read.info);
    return true;
}

bool ReadPixels(TJpegRead& read, TFile& file, TPictureMEM& picture) {
    if (setjmp(read.escape)) {
        jpeg_destroy_decompress(&read.info);
        return false;
    }
    Begin(read, file);
    // Has to come after the header was read, which sets a default, and before decompression
    // starts.
    read.info.out_color_space = JCS_RGB;
    jpeg_start_decompress(&read.info);
    const JDIMENSION rowBytes = read.info.output_width * 3;
    // The rows belong to libjpeg's image pool, so destroying the decompressor frees them on the
    // error path too.
    JSAMPARRAY rows = (*read.info.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&read.info),
                                                     JPOOL_IMAGE, rowBytes, kRowBufferRows);
    const TColorKey key(picture);
    const int width = std::min(int(read.info.output_width), picture.GetPixelWidth());
    // Rows already in the picture's layout are copied whole.
    const bool sameLayout =
        !key.IsActive() && picture.GetBytesPerPixel() == 3 && picture.IsRgbOrder();
    while (read.info.output_scanline < read.info.output_height) {
        // Taken before the read, which advances output_scanline. The read may return fewer rows
        // than asked for, so only count rows are converted.
        const int first = int(read.info.output_scanline);
        const int count = int(jpeg_read_scanlines(&read.info, rows, kScanlinesPerRead));
        for (int i = 0; i < count; ++i) {
            uint8_t* target = picture.GetRow(first + i);
            if (!target) continue;
            const JSAMPLE* source = rows[i];
            if (sameLayout) {
                std::memcpy(target, source, size_t(width) * 3);
                continue;
            }
            for (int x = 0; x < width; ++x, source += 3) {
                target = picture.WritePixel(target, source[0], source[1], source[2],
                                            key.AlphaOf(source[0], source[1], source[2]));
            }
        }
    }
    jpeg_finish_decompress(&read.info);
    jpeg_destroy_decompress(&read.info);
    return true;
}

}  // namespace

bool TPictureJPEG::ReadHeader(TFile& file, int& width, int& height) {
    if (file.GetMode() != eFileReading) return false;
    auto read = std::make_unique<TJpegRead>();
    return ReadSize(*read, file, width, height);
}

bool TPictureJPEG::Decode(TFile& file, TPictureMEM& picture) {
    if (file.GetMode() != eFileReading) return false;
    // The struct carries a 64 KiB input buffer, too much to put on the stack lightly. Its owner
    // lives in this frame, outside the one longjmp returns to, so it is released on failure as
    // well.
    auto read = std::make_unique<TJpegRead>();
    return ReadPixels(*read, file, picture);
}
