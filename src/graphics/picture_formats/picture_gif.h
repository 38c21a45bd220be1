#pragma once

#include <array>
#include <cstdint>

#include "graphics/picture_formats/picture_format.h"

class TPictureByteReader;

// GIF pictures: the first image of the file, decoded with its own LZW decoder into palette
// colours, interlaced or not.
class TPictureGIF : public TPictureFormat {
public:
    // Codes never grow wider than this.
    static constexpr int kMaxCodeBits = 12;
    static constexpr int kTableSize = 1 << kMaxCodeBits;

    TPictureGIF() : TPictureFormat(eFormatGIF) {}

    bool ReadHeader(TFile& file, int& width, int& height) override;
    bool Decode(TFile& file, TPictureMEM& picture) override;

private:
    // Where the next pixel goes: rows in order, or the four passes of an interlaced image.
    struct TCursor {
        int x = 0;
        int y = 0;
        int pass = 0;
    };

    bool ReadPalette(TPictureByteReader& input, uint8_t packed);
    // Reads up to and including the separator of the first image.
    static bool SkipToImage(TPictureByteReader& input);
    static bool SkipExtension(TPictureByteReader& input);
    // The next code of the data sub-blocks, least significant bit first; false at the
    // end of the data.
    bool ReadCode(TPictureByteReader& input, int& code);
    static void ClearPixels(TPictureMEM& picture);
    void Advance(TCursor& cursor) const;
    bool Emit(TPictureMEM& picture, const TColorKey& key, TCursor& cursor, const uint8_t* values,
              int count) const;

    // 0xBBGGRR colours.
    std::array<int32_t, 256> m_palette{};
    int m_width = 0;
    int m_height = 0;
    bool m_interlaced = false;
    int m_minCodeSize = 0;
    // The file position of the image data, after the minimum code size.
    int64_t m_dataOffset = 0;

    int m_codeWidth = 0;
    uint32_t m_bitBuffer = 0;
    int m_bitCount = 0;
    int m_blockLeft = 0;
};
