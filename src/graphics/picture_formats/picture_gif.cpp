#include "graphics/picture_formats/picture_gif.h"

#include <cstring>
#include <vector>

#include "graphics/picture_formats/picture_byte_reader.h"
#include "graphics/pictures/picture_mem.h"
#include "model/files/file.h"

namespace {

constexpr uint8_t kImageSeparator = 0x2C;
constexpr uint8_t kExtensionIntroducer = 0x21;
// The four passes of an interlaced image: rows 0, 8, 16 ..., then 4, 12 ..., then 2, 6 ...,
// then 1, 3 ...
constexpr int kPassStart[4] = {0, 4, 2, 1};
constexpr int kPassStep[4] = {8, 8, 4, 2};

}  // namespace

bool TPictureGIF::ReadPalette(TPictureByteReader& input, uint8_t packed) {
    const int entries = 1 << ((packed & 7) + 1);
    for (int i = 0; i < entries; ++i) {
        uint8_t rgb[3];
        if (!input.Read(rgb, 3)) return false;
        m_palette[i] = int32_t(rgb[2]) << 16 | int32_t(rgb[1]) << 8 | rgb[0];
    }
    return true;
}

// Extension blocks are passed over by their sizes: their contents (a transparent index,
// a delay, a comment) may hold the separator's byte. Any other byte between the blocks is
// passed over one at a time, as older readers that looked only for the separator did.
bool TPictureGIF::SkipToImage(TPictureByteReader& input) {
    for (;;) {
        uint8_t byte;
        if (!input.ReadByte(byte)) return false;
        if (byte == kImageSeparator) return true;
        if (byte == kExtensionIntroducer && !SkipExtension(input)) return false;
    }
}

// The label, then sub-blocks of a length byte and that many bytes up to the empty one.
bool TPictureGIF::SkipExtension(TPictureByteReader& input) {
    uint8_t label;
    if (!input.ReadByte(label)) return false;
    for (uint8_t length = 1; length != 0;) {
        if (!input.ReadByte(length) || !input.Skip(length)) return false;
    }
    return true;
}

bool TPictureGIF::ReadHeader(TFile& file, int& width, int& height) {
    file.Seek(0, 0);
    TPictureByteReader input(file);
    uint8_t signature[6];
    if (!input.Read(signature, sizeof signature) || std::memcmp(signature, "GIF", 3) != 0) {
        return false;
    }
    // Logical screen size, packed byte, background index, aspect ratio.
    uint8_t screen[7];
    if (!input.Read(screen, sizeof screen)) return false;
    if ((screen[4] & 0x80) && !ReadPalette(input, screen[4])) return false;
    if (!SkipToImage(input)) return false;
    // Image position, size and packed byte.
    uint8_t image[9];
    if (!input.Read(image, sizeof image)) return false;
    m_width = U16LE(&image[4]);
    m_height = U16LE(&image[6]);
    m_interlaced = image[8] & 0x40;
    if ((image[8] & 0x80) && !ReadPalette(input, image[8])) return false;
    uint8_t minCodeSize;
    if (!input.ReadByte(minCodeSize)) return false;
    // Literal codes of more than 8 bits would index past the 256 palette entries.
    if (minCodeSize < 2 || minCodeSize > 8) return false;
    m_minCodeSize = minCodeSize;
    m_dataOffset = input.Consumed();
    width = m_width;
    height = m_height;
    return true;
}

bool TPictureGIF::ReadCode(TPictureByteReader& input, int& code) {
    while (m_bitCount < m_codeWidth) {
        if (m_blockLeft == 0) {
            uint8_t length;
            // The empty block ends the data.
            if (!input.ReadByte(length) || length == 0) return false;
            m_blockLeft = length;
        }
        uint8_t byte;
        if (!input.ReadByte(byte)) return false;
        --m_blockLeft;
        m_bitBuffer |= uint32_t(byte) << m_bitCount;
        m_bitCount += 8;
    }
    code = int(m_bitBuffer & ((1u << m_codeWidth) - 1));
    m_bitBuffer >>= m_codeWidth;
    m_bitCount -= m_codeWidth;
    return true;
}

void TPictureGIF::Advance(TCursor& cursor) const {
    if (++cursor.x < m_width) return;
    cursor.x = 0;
    if (!m_interlaced) {
        ++cursor.y;
        return;
    }
    cursor.y += kPassStep[cursor.pass];
    while (cursor.y >= m_height && cursor.pass < 3) {
        ++cursor.pass;
        cursor.y = kPassStart[cursor.pass];
    }
}

// Writes the palette colours of the values, last value first in memory; false once the
// image is complete.
bool TPictureGIF::Emit(TPictureMEM& picture, const TColorKey& key, TCursor& cursor,
                       const uint8_t* values, int count) const {
    for (int i = count - 1; i >= 0; --i) {
        if (cursor.y >= m_height) return false;
        if (cursor.x < picture.GetPixelWidth()) {
            if (uint8_t* row = picture.GetRow(cursor.y)) {
                const int32_t colour = m_palette[values[i]];
                const uint8_t red = colour & 0xFF;
                const uint8_t green = (colour >> 8) & 0xFF;
                const uint8_t blue = (colour >> 16) & 0xFF;
                picture.WritePixel(row + size_t(cursor.x) * picture.GetBytesPerPixel(), red,
                                   green, blue, key.AlphaOf(red, green, blue));
            }
        }
        Advance(cursor);
    }
    return cursor.y < m_height;
}

// Pixels the data never reaches are transparent black, whatever the buffer held before.
void TPictureGIF::ClearPixels(TPictureMEM& picture) {
    const size_t rowBytes = size_t(picture.GetPixelWidth()) * picture.GetBytesPerPixel();
    for (int y = 0; y < picture.GetPixelHeight(); ++y) {
        if (uint8_t* row = picture.GetRow(y)) std::memset(row, 0, rowBytes);
    }
}

// LZW as GIF 89a defines it. Every code is checked against the table before it is
// followed: a damaged file fails instead of reading outside the table. Old games hold files
// whose data ends early with the end code, or whose first code after a clear is not yet
// defined; those decode as far as they go, the undefined code taken as 0. Data that runs
// out without an end code fails.
bool TPictureGIF::Decode(TFile& file, TPictureMEM& picture) {
    ClearPixels(picture);
    file.Seek(m_dataOffset, 0);
    TPictureByteReader input(file);
    const int clearCode = 1 << m_minCodeSize;
    const int endCode = clearCode + 1;
    const int firstFree = clearCode + 2;
    std::vector<uint16_t> prefix(kTableSize + 1);
    std::vector<uint8_t> suffix(kTableSize + 1);
    std::vector<uint8_t> stack(kTableSize + 1);
    m_bitBuffer = 0;
    m_bitCount = 0;
    m_blockLeft = 0;
    m_codeWidth = m_minCodeSize + 1;
    int limit = 1 << m_codeWidth;
    int nextFree = firstFree;
    int previous = -1;
    uint8_t previousFirst = 0;
    TCursor cursor;
    const TColorKey key(picture);
    if (m_height == 0 || m_width == 0) return true;
    for (;;) {
        int code;
        if (!ReadCode(input, code)) return false;
        if (code == endCode) return true;
        if (code == clearCode) {
            m_codeWidth = m_minCodeSize + 1;
            limit = 1 << m_codeWidth;
            nextFree = firstFree;
            previous = -1;
            continue;
        }
        if (previous < 0 && code >= nextFree) code = 0;
        if (code > nextFree) return false;
        int count = 0;
        int walk = code;
        if (code == nextFree) {
            stack[count++] = previousFirst;
            walk = previous;
        }
        for (; walk >= firstFree; walk = prefix[walk]) stack[count++] = suffix[walk];
        stack[count++] = uint8_t(walk);
        const uint8_t first = uint8_t(walk);
        if (!Emit(picture, key, cursor, stack.data(), count)) return true;
        if (previous >= 0 && nextFree < kTableSize) {
            prefix[nextFree] = uint16_t(previous);
            suffix[nextFree] = first;
            if (++nextFree == limit && m_codeWidth < kMaxCodeBits) {
                limit <<= 1;
                ++m_codeWidth;
            }
        }
        previous = code;
        previousFirst = first;
    }
}
