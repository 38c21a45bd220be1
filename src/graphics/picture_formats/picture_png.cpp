/*
 * Reads PNG pictures with libpng, whose state stays open from ReadHeader to Decode. ReadHeader
 * creates that state and ReadInfo sets the conversions and reports the size; Decode fetches the
 * rows, ConvertRow writes them to the picture, and Finish destroys the state. Decode ignores its
 * file argument and reads on from where the header ended, so the file given to ReadHeader must
 * stay open and unmoved, and each header read serves one Decode. Errors jump from OnError to the
 * setjmp in ReadInfo or ReadRows.
 */
#include "graphics/picture_formats/picture_png.h"

#include <png.h>

#include <algorithm>
#include <cstring>
#include <new>

#include "base/log.h"
#include "base/path.h"
#include "graphics/pictures/picture_mem.h"
#include "model/files/cipher.h"
#include "model/files/file.h"

namespace {

// The IHDR chunk's width and height are the stream's bytes 16 to 23.
constexpr uint64_t kSizeOffset = 16;
constexpr uint64_t kSizeEnd = 24;

// libpng does not allow its error handler to return, so this jumps to the setjmp made last.
[[noreturn]] void OnError(png_structp png, png_const_charp message) {
    LogDetail("PNG decoder: %s", message);
    png_longjmp(png, 1);
}

void OnWarning(png_structp, png_const_charp message) { LogDetail("PNG decoder: %s", message); }

void ReadFromFile(png_structp png, png_bytep data, size_t count) {
    auto& context = *static_cast<TPicturePNG::TReadContext*>(png_get_io_ptr(png));
    const uint64_t before = context.bytesRead;
    const size_t got = context.file->ReadFully(data, count);
    context.bytesRead += got;
    if (got != count) png_error(png, "unexpected end of file");
    // Applies the cipher to width and height in the one read that covers bytes 16 to 23. A 13-byte
    // read starting at 16 ends at 29, so the first eight bytes of data are changed, before libpng
    // computes the chunk's checksum over them.
    if (context.scrambledSize && !context.keyString.empty() && before <= kSizeOffset &&
        context.bytesRead >= kSizeEnd) {
        TCipher(context.keyString).Apply(data + (kSizeOffset - before), kSizeEnd - kSizeOffset);
    }
}

}  // namespace

bool TPicturePNG::ReadHeader(TFile& file, int& width, int& height) {
    // Releases the state of an earlier header that was never decoded.
    Finish();
    if (file.GetMode() != eFileReading) return false;
    file.Seek(0, 0);
    m_context.file = &file;
    m_context.scrambledSize = file.HasScrambledPngHeader();
    m_context.bytesRead = 0;
    m_context.keyString = Paths::StemOf(file.GetRequestedPath());
    m_png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, OnError, OnWarning);
    if (m_png) m_info = png_create_info_struct(m_png);
    // m_info is only created when m_png exists, so this check covers both creations.
    if (!m_info) {
        Finish();
        return false;
    }
    return ReadInfo(width, height);
}

// Only plain data may live in the frames between setjmp and libpng's longjmp.
bool TPicturePNG::ReadInfo(int& width, int& height) {
    if (setjmp(png_jmpbuf(m_png))) {
        Finish();
        return false;
    }
    png_set_read_fn(m_png, &m_context, ReadFromFile);
    png_read_info(m_png, m_info);
    png_get_IHDR(m_png, m_info, &m_width, &m_height, &m_bitDepth, &m_colorType, &m_interlace,
                 nullptr, nullptr);
    // Tested before the conversions below are applied, so that it describes the file and not the
    // expanded rows.
    m_hasTransparency = (m_colorType & PNG_COLOR_MASK_ALPHA) ||
                        png_get_valid(m_png, m_info, PNG_INFO_tRNS);
    // Palettes, low depths and transparency chunks expand to 8-bit samples and alpha,
    // 16-bit samples keep their high byte, grey becomes red, green and blue.
    png_set_expand(m_png);
    png_set_strip_16(m_png);
    png_set_gray_to_rgb(m_png);
    m_passes = png_set_interlace_handling(m_png);
    // Must follow all the conversions and precede the two queries below, which then describe
    // converted rows: an 8-bit palette picture 100 pixels wide without transparency has 300 bytes
    // and 3 channels a row.
    png_read_update_info(m_png, m_info);
    m_rowBytes = png_get_rowbytes(m_png, m_info);
    m_channels = png_get_channels(m_png, m_info);
    width = int(m_width);
    height = int(m_height);
    return true;
}

bool TPicturePNG::Decode(TFile&, TPictureMEM& picture) {
    if (!m_png || (m_channels != 3 && m_channels != 4)) return false;
    // Each pass of an interlaced picture adds pixels to rows of the earlier ones, so all rows must
    // be held at once; otherwise one batch is enough.
    const size_t rows = m_passes > 1 ? m_height : std::min<size_t>(kRowsPerRead, m_height);
    m_rowBuffer.reset(new (std::nothrow) uint8_t[m_rowBytes * rows]);
    m_rowPointers.reset(new (std::nothrow) uint8_t*[rows]);
    if (!m_rowBuffer || !m_rowPointers) return false;
    for (size_t i = 0; i < rows; ++i) m_rowPointers[i] = m_rowBuffer.get() + i * m_rowBytes;
    // The buffers are members, not locals of ReadRows, so a jump out of libpng skips no destructor
    // and they are released here either way.
    const bool read = ReadRows(picture);
    m_rowBuffer.reset();
    m_rowPointers.reset();
    // Finish stands first so that it also runs after a failed read.
    return Finish() && read;
}

bool TPicturePNG::ReadRows(TPictureMEM& picture) {
    if (setjmp(png_jmpbuf(m_png))) return false;
    if (m_passes > 1) {
        png_read_image(m_png, m_rowPointers.get());
        for (uint32_t y = 0; y < m_height; ++y) ConvertRow(m_rowPointers[y], picture, int(y));
    } else {
        for (uint32_t y = 0; y < m_height; y += kRowsPerRead) {
            // The last batch is shorter when the height is not a multiple of kRowsPerRead.
            const uint32_t count = std::min<uint32_t>(kRowsPerRead, m_height - y);
            png_read_rows(m_png, m_rowPointers.get(), nullptr, count);
            for (uint32_t i = 0; i < count; ++i) {
                ConvertRow(m_rowPointers[i], picture, int(y + i));
            }
        }
    }
    // Reads the chunks after the pixels; an error there still makes Decode fail, although the rows
    // are already in the picture.
    png_read_end(m_png, nullptr);
    return true;
}

void TPicturePNG::ConvertRow(const uint8_t* source, TPictureMEM& picture, int y) const {
    uint8_t* target = picture.GetRow(y);
    if (!target) return;
    const int width = std::min(int(m_width), picture.GetPixelWidth());
    const int mode = picture.GetTransparency();
    const bool withAlpha = m_channels == 4;
    if (mode == eTransparencyColorKey) {
        // The key alone decides the alpha in this mode: a fourth channel in the file is stepped
        // over.
        const TColorKey key(picture);
        for (int x = 0; x < width; ++x, source += m_channels) {
            target = picture.WritePixel(target, source[0], source[1], source[2],
                                        key.AlphaOf(source[0], source[1], source[2]));
        }
    } else if (mode == eTransparencyAlpha) {
        // A fully transparent pixel is black, so that filtering at its edge adds no colour.
        for (int x = 0; x < width; ++x, source += m_channels) {
            const uint8_t alpha = withAlpha ? source[3] : 255;
            target = alpha == 0
                         ? picture.WritePixel(target, 0, 0, 0, 0)
                         : picture.WritePixel(target, source[0], source[1], source[2], alpha);
        }
    } else if (picture.GetBytesPerPixel() == m_channels && picture.IsRgbOrder()) {
        // Channel count and order agree with the picture's, so the row needs no conversion.
        std::memcpy(target, source, size_t(width) * m_channels);
    } else {
        for (int x = 0; x < width; ++x, source += m_channels) {
            target = picture.WritePixel(target, source[0], source[1], source[2],
                                        withAlpha ? source[3] : 255);
        }
    }
}

bool TPicturePNG::Finish() {
    // A null m_png means there is nothing to release, which lets Finish be called repeatedly and
    // at any point.
    if (!m_png) return true;
    png_destroy_read_struct(&m_png, m_info ? &m_info : nullptr, nullptr);
    m_png = nullptr;
    m_info = nullptr;
    return true;
}
