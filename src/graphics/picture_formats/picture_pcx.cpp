#include "graphics/picture_formats/picture_pcx.h"

#include <algorithm>
#include <vector>

#include "graphics/picture_formats/picture_byte_reader.h"
#include "graphics/pictures/picture_mem.h"
#include "model/files/file.h"

namespace {

constexpr uint8_t kPaletteMarker = 12;

}  // namespace

bool TPicturePCX::ReadHeader(TFile& file, int& width, int& height) {
    file.Seek(0, 0);
    if (file.ReadFully(m_header.data(), m_header.size()) != m_header.size()) return false;
    m_width = int(U16LE(&m_header[8])) - int(U16LE(&m_header[4])) + 1;
    m_height = int(U16LE(&m_header[10])) - int(U16LE(&m_header[6])) + 1;
    m_bytesPerLine = U16LE(&m_header[66]);
    // A row that holds no byte never completes; a maximum below the minimum is no size.
    if (m_width <= 0 || m_height <= 0 || m_bytesPerLine == 0) return false;
    m_paletteMode = m_header[65] == 1;
    m_dataSize = file.GetLength() - kHeaderSize;
    if (m_paletteMode) {
        m_dataSize -= kPaletteTrailerSize;
        if (m_dataSize < 0) return false;
        uint8_t trailer[kPaletteTrailerSize];
        file.Seek(kPaletteTrailerSize, 2);
        if (file.ReadFully(trailer, sizeof trailer) != sizeof trailer ||
            trailer[0] != kPaletteMarker) {
            return false;
        }
        for (int i = 0; i < 256; ++i) {
            const uint8_t* rgb = &trailer[1 + 3 * i];
            m_palette[i] = int32_t(rgb[2]) << 16 | int32_t(rgb[1]) << 8 | rgb[0];
        }
    }
    width = m_width;
    height = m_height;
    return true;
}

// Runs never reach past the end of a row's data: a palette row is one line of values, a
// colour row its three plane lines one after the other.
bool TPicturePCX::Decode(TFile& file, TPictureMEM& picture) {
    file.Seek(kHeaderSize, 0);
    TPictureByteReader input(file, m_dataSize);
    const TColorKey key(picture);
    const int planes = m_paletteMode ? 1 : 3;
    const size_t rowValues = size_t(m_bytesPerLine) * planes;
    std::vector<uint8_t> row(rowValues);
    const int width = std::min({m_width, m_bytesPerLine, picture.GetPixelWidth()});
    for (int y = 0; y < m_height; ++y) {
        for (size_t filled = 0; filled < rowValues;) {
            uint8_t value;
            if (!input.ReadByte(value)) return false;
            size_t count = 1;
            if (value >= 192) {
                count = value & 0x3F;
                if (!input.ReadByte(value)) return false;
            }
            for (; count > 0 && filled < rowValues; --count) row[filled++] = value;
        }
        uint8_t* target = picture.GetRow(y);
        if (!target) continue;
        for (int x = 0; x < width; ++x) {
            uint8_t red, green, blue;
            if (m_paletteMode) {
                const int32_t colour = m_palette[row[x]];
                red = colour & 0xFF;
                green = (colour >> 8) & 0xFF;
                blue = (colour >> 16) & 0xFF;
            } else {
                red = row[x];
                green = row[m_bytesPerLine + x];
                blue = row[2 * size_t(m_bytesPerLine) + x];
            }
            target = picture.WritePixel(target, red, green, blue, key.AlphaOf(red, green, blue));
        }
        // A line shorter than the picture is wide leaves the rest of the row black.
        for (int x = width; x < picture.GetPixelWidth(); ++x) {
            target = picture.WritePixel(target, 0, 0, 0, key.AlphaOf(0, 0, 0));
        }
    }
    return true;
}
