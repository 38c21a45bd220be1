/*
 * Decodes PCX pictures in two steps that share the members set by the first. ReadHeader keeps the
 * raw header, derives size and layout from it and loads the palette the layout needs; Decode
 * relies on all of that and must follow a successful ReadHeader on the same file. Decode then
 * works row by row: ReadRow expands the runs into plane lines, ColourAt assembles one pixel from
 * them, and the picture stores it with the alpha of the colour key.
 */
#include "graphics/picture_formats/picture_pcx.h"

#include <algorithm>

#include "base/log.h"
#include "graphics/picture_formats/picture_byte_reader.h"
#include "graphics/pictures/picture_mem.h"
#include "model/files/file.h"

namespace {

constexpr uint8_t kPaletteMarker = 12;
constexpr int kBitsOffset = 3;
constexpr int kHeaderPaletteOffset = 16;
constexpr int kPlanesOffset = 65;

int32_t ColourOf(const uint8_t* rgb) {
    return int32_t(rgb[2]) << 16 | int32_t(rgb[1]) << 8 | rgb[0];
}

}  // namespace

bool TPicturePCX::ReadHeader(TFile& file, int& width, int& height) {
    file.Seek(0, 0);
    if (file.ReadFully(m_header.data(), m_header.size()) != m_header.size()) return false;
    // The bounds are inclusive: a minimum of 0 and a maximum of 319 give 320 pixels.
    m_width = int(U16LE(&m_header[8])) - int(U16LE(&m_header[4])) + 1;
    m_height = int(U16LE(&m_header[10])) - int(U16LE(&m_header[6])) + 1;
    m_bytesPerLine = U16LE(&m_header[66]);
    // A row that holds no byte never completes; a maximum below the minimum is no size.
    if (m_width <= 0 || m_height <= 0 || m_bytesPerLine == 0 || !ChooseLayout()) return false;
    // Has to be set before ReadTrailerPalette, which takes the palette's bytes off it.
    m_dataSize = file.GetLength() - kHeaderSize;
    if (m_layout == ePalette256 && !ReadTrailerPalette(file)) return false;
    if (m_layout == ePlanes16) ReadHeaderPalette();
    width = m_width;
    height = m_height;
    return true;
}

bool TPicturePCX::ChooseLayout() {
    const int bits = m_header[kBitsOffset];
    m_planes = m_header[kPlanesOffset];
    if (m_planes == 1 && bits == 8) {
        m_layout = ePalette256;
    } else if (m_planes == 3 && bits == 8) {
        m_layout = eRgb;
    } else if (m_planes == 4 && bits == 1) {
        m_layout = ePlanes16;
    } else {
        LogDetail("PCX decoder: %d planes of %d bits per pixel are not supported", m_planes,
                  bits);
        return false;
    }
    return true;
}

bool TPicturePCX::ReadTrailerPalette(TFile& file) {
    // Keeps the run decoder from reading the palette as pixels. A negative rest is refused, as the
    // byte reader would take it for "no limit".
    m_dataSize -= kPaletteTrailerSize;
    if (m_dataSize < 0) return false;
    uint8_t trailer[kPaletteTrailerSize];
    file.Seek(kPaletteTrailerSize, 2);
    if (file.ReadFully(trailer, sizeof trailer) != sizeof trailer ||
        trailer[0] != kPaletteMarker) {
        return false;
    }
    // Triple i starts at byte 1 + 3 * i, after the marker; the last one fills bytes 766 to 768.
    for (int i = 0; i < 256; ++i) m_palette[i] = ColourOf(&trailer[1 + 3 * i]);
    return true;
}

void TPicturePCX::ReadHeaderPalette() {
    for (int i = 0; i < 16; ++i) m_palette[i] = ColourOf(&m_header[kHeaderPaletteOffset + 3 * i]);
}

// Runs never reach past the end of a row's data: a run that would goes on no further than
// the row's last plane line.
bool TPicturePCX::ReadRow(TPictureByteReader& input, std::vector<uint8_t>& row) {
    for (size_t filled = 0; filled < row.size();) {
        uint8_t value;
        if (!input.ReadByte(value)) return false;
        size_t count = 1;
        // The two top bits mark a run and the lower six give its length: 0xC5 0x07 stands for five
        // bytes of 7. A length of 0 uses up its value byte and stores nothing.
        if (value >= 192) {
            count = value & 0x3F;
            if (!input.ReadByte(value)) return false;
        }
        for (; count > 0 && filled < row.size(); --count) row[filled++] = value;
    }
    return true;
}

int32_t TPicturePCX::ColourAt(const std::vector<uint8_t>& row, int x) const {
    switch (m_layout) {
        case ePalette256:
            return m_palette[row[x]];
        case eRgb: {
            // With 320 bytes per line, pixel 5 takes its red from byte 5, green from 325 and blue
            // from 645.
            const uint8_t rgb[3] = {row[x], row[m_bytesPerLine + x],
                                    row[2 * size_t(m_bytesPerLine) + x]};
            return ColourOf(rgb);
        }
        case ePlanes16:
            break;
    }
    // Plane p gives bit p of the index, pixel x bit 7 - x % 8 of its line's byte x / 8.
    int index = 0;
    for (int plane = 0; plane < 4; ++plane) {
        // Pixel 10 is bit 5 of byte 1 in each plane's line.
        const uint8_t byte = row[size_t(plane) * m_bytesPerLine + size_t(x / 8)];
        index |= ((byte >> (7 - x % 8)) & 1) << plane;
    }
    return m_palette[index];
}

int TPicturePCX::PixelsPerLine() const {
    // One-bit lines hold eight pixels a byte, so 40 bytes cover 320 pixels.
    return m_layout == ePlanes16 ? m_bytesPerLine * 8 : m_bytesPerLine;
}

bool TPicturePCX::Decode(TFile& file, TPictureMEM& picture) {
    file.Seek(kHeaderSize, 0);
    TPictureByteReader input(file, m_dataSize);
    const TColorKey key(picture);
    std::vector<uint8_t> row(size_t(m_bytesPerLine) * m_planes);
    // PixelsPerLine keeps ColourAt inside the row buffer, the picture's width keeps the writes
    // inside the target row.
    const int width = std::min({m_width, PixelsPerLine(), picture.GetPixelWidth()});
    for (int y = 0; y < m_height; ++y) {
        // Each row is decoded even if the picture has no target for it, since the next row's start
        // is only known by reading through this one.
        if (!ReadRow(input, row)) return false;
        uint8_t* target = picture.GetRow(y);
        if (!target) continue;
        for (int x = 0; x < width; ++x) {
            const int32_t colour = ColourAt(row, x);
            const uint8_t red = colour & 0xFF;
            const uint8_t green = (colour >> 8) & 0xFF;
            const uint8_t blue = (colour >> 16) & 0xFF;
            target = picture.WritePixel(target, red, green, blue, key.AlphaOf(red, green, blue));
        }
        // A line shorter than the picture is wide leaves the rest of the row black.
        for (int x = width; x < picture.GetPixelWidth(); ++x) {
            // The filler passes through the key as well, so a black key colour makes it
            // transparent.
            target = picture.WritePixel(target, 0, 0, 0, key.AlphaOf(0, 0, 0));
        }
    }
    return true;
}
