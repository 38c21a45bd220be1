#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "graphics/picture_formats/picture_format.h"

struct png_struct_def;
struct png_info_def;

// PNG pictures through libpng, read from the game's files through a read callback, and
// written for savegame thumbnails. Every colour type and depth reaches the decoder as 8-bit
// red, green, blue and, where the file has transparency (an alpha channel or a
// transparency chunk), alpha.
//
// A container entry may hide its IHDR width and height: they are stored enciphered under
// the name part of the path the entry was asked for, and the read callback restores them
// before libpng sees them.
class TPicturePNG : public TPictureFormat {
public:
    // What the read callback needs: the file, whether its size is hidden, the stream
    // offset so far and the key string.
    struct TReadContext {
        TFile* file = nullptr;
        bool scrambledSize = false;
        uint64_t bytesRead = 0;
        std::string keyString;
    };

    // Colour types of the IHDR chunk.
    static constexpr int kColorTypeRgbAlpha = 6;
    static constexpr int kRowsPerRead = 10;

    TPicturePNG() : TPictureFormat(eFormatPNG) {}
    ~TPicturePNG() override { Finish(); }

    bool ReadHeader(TFile& file, int& width, int& height) override;
    bool Decode(TFile& file, TPictureMEM& picture) override;
    bool Finish() override;
    bool Write(const std::string& fileName, const TPictureMEM& picture, int width, int height,
               int bytesPerPixel, bool alpha) override;
    bool HasAlpha() const override { return m_hasTransparency; }
    // The same file as Write makes, into memory.
    static bool Encode(const TPictureMEM& picture, int width, int height, int bytesPerPixel,
                       bool alpha, std::string& encoded);

    int GetColorType() const { return m_colorType; }
    int GetBitDepth() const { return m_bitDepth; }
    int GetPassCount() const { return m_passes; }

    // The writer's three text chunks.
    static constexpr const char* kTitle = "qvplayer";
    static constexpr const char* kAuthor = "qvplayer";
    static constexpr const char* kDescription = "Picture written by qvplayer";

private:
    bool ReadInfo(int& width, int& height);
    bool ReadRows(TPictureMEM& picture);
    void ConvertRow(const uint8_t* source, TPictureMEM& picture, int y) const;

    png_struct_def* m_png = nullptr;
    png_info_def* m_info = nullptr;
    TReadContext m_context;
    int m_bitDepth = 0;
    int m_colorType = 0;
    int m_interlace = 0;
    uint32_t m_width = 0;
    uint32_t m_height = 0;
    int m_passes = 0;
    bool m_hasTransparency = false;
    size_t m_rowBytes = 0;
    int m_channels = 0;
    // The decoded rows libpng writes into: ten at a time, or the whole image when it is
    // interlaced, since every pass adds to the rows of the passes before.
    std::unique_ptr<uint8_t[]> m_rowBuffer;
    std::unique_ptr<uint8_t*[]> m_rowPointers;
};
