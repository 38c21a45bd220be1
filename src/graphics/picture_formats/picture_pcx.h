#pragma once

#include <array>
#include <cstdint>

#include "graphics/picture_formats/picture_format.h"

// ZSoft PCX pictures with run-length coded rows: one plane of palette indices with the
// 256-colour palette at the file's end, or three planes of red, green and blue per row.
class TPicturePCX : public TPictureFormat {
public:
    static constexpr int kHeaderSize = 128;
    // The palette's marker byte and its 256 red, green, blue triples end the file.
    static constexpr int kPaletteTrailerSize = 769;

    TPicturePCX() : TPictureFormat(eFormatPCX) {}

    bool ReadHeader(TFile& file, int& width, int& height) override;
    bool Decode(TFile& file, TPictureMEM& picture) override;

private:
    std::array<uint8_t, kHeaderSize> m_header{};
    // 0xBBGGRR colours.
    std::array<int32_t, 256> m_palette{};
    bool m_paletteMode = false;
    int m_width = 0;
    int m_height = 0;
    int m_bytesPerLine = 0;
    int64_t m_dataSize = 0;
};
