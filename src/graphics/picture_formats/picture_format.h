#pragma once

#include <cstdint>
#include <string>

class TFile;
class TPictureMEM;

// The colour key of a picture in transparency mode 1, compared with decoded pixels.
class TColorKey {
public:
    explicit TColorKey(const TPictureMEM& picture);
    bool IsActive() const { return m_active; }
    // 0 for a pixel of the key colour, else 255.
    uint8_t AlphaOf(uint8_t red, uint8_t green, uint8_t blue) const {
        return m_active && red == m_red && green == m_green && blue == m_blue ? 0 : 255;
    }

private:
    bool m_active = false;
    uint8_t m_red = 0;
    uint8_t m_green = 0;
    uint8_t m_blue = 0;
};

// Base of the picture readers and of the PNG writer. A reader reads the header of a file
// for its size, then decodes it into pixels that were allocated for that size; Finish
// releases what the decoder kept between the two. All readers apply the sprite's colour
// key: in mode 1 a pixel of the key colour gets alpha 0, every other one alpha 255.
class TPictureFormat {
public:
    enum TKind : int {
        eFormatBase = 0,
        eFormatJPEG = 1,
        eFormatPCX = 2,
        eFormatPNG = 3,
        eFormatGIF = 4,
    };

    explicit TPictureFormat(TKind kind) : m_kind(kind) {}
    virtual ~TPictureFormat() = default;
    TPictureFormat(const TPictureFormat&) = delete;
    TPictureFormat& operator=(const TPictureFormat&) = delete;

    TKind GetKind() const { return m_kind; }

    virtual bool ReadHeader(TFile& file, int& width, int& height) = 0;
    virtual bool Decode(TFile& file, TPictureMEM& picture) = 0;
    virtual bool Finish() { return true; }
    virtual bool Write(const std::string& fileName, const TPictureMEM& picture, int width,
                       int height, int bytesPerPixel, bool alpha);
    // Whether the pixels of the file whose header was read carry transparency of their own.
    virtual bool HasAlpha() const { return false; }

protected:
    static uint16_t U16LE(const uint8_t* bytes) { return uint16_t(bytes[0] | bytes[1] << 8); }

private:
    TKind m_kind;
};
