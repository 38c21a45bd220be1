#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "graphics/picture_formats/picture_format.h"

class TPictureByteReader;

// ZSoft PCX pictures with run-length coded rows: one plane of 8-bit palette indices with the
// 256-colour palette at the file's end, three 8-bit planes of red, green and blue, or four
// planes of one bit each that index the 16-colour palette of the header. Other plane and bit
// counts are refused.
class TPicturePCX : public TPictureFormat {
public:
    static constexpr int kHeaderSize = 128;
    // The palette's marker byte and its 256 red, green, blue triples end the file.
    static constexpr int kPaletteTrailerSize = 769;

    TPicturePCX() : TPictureFormat(eFormatPCX) {}

    bool ReadHeader(TFile& file, int& width, int& height) override;
    bool Decode(TFile& file, TPictureMEM& picture) override;

private:
    enum TLayout { ePalette256, eRgb, ePlanes16 };

    bool ChooseLayout();
    bool ReadTrailerPalette(TFile& file);
    void ReadHeaderPalette();
    // The run-length coded values of one row: its plane lines one after the other.
    static bool ReadRow(TPictureByteReader& input, std::vector<uint8_t>& row);
    // The 0xBBGGRR colour of the row's pixel x.
    int32_t ColourAt(const std::vector<uint8_t>& row, int x) const;
    // The pixels a line of bytes-per-line values covers.
    int PixelsPerLine() const;

    std::array<uint8_t, kHeaderSize> m_header{};
    // 0xBBGGRR colours.
    std::array<int32_t, 256> m_palette{};
    TLayout m_layout = ePalette256;
    int m_planes = 0;
    int m_width = 0;
    int m_height = 0;
    int m_bytesPerLine = 0;
    int64_t m_dataSize = 0;
};
