#pragma once

// What the four picture targets share: the file decoded as a loader thread decodes it, in
// three transparency modes. A file decodes in every mode or in none; the colour key and the
// alpha mode change alpha (and, for invisible pixels in alpha mode, the colour) only. Every
// pixel is defined: decoded into buffers that held other bytes before, the pixels are the
// same. A GIF leaves the pixels its data does not reach transparent black.

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "graphics/pictures/picture_io.h"
#include "model/core/sprite.h"
#include "support/fuzz_support.h"

namespace Fuzz {

// Pictures up to this size are decoded in every mode and twice more into filled buffers.
constexpr int64_t kThoroughPixels = 1 << 20;

struct TPictureCase {
    TPictureIO none;
    TPictureIO colourKey;
    TPictureIO alpha;
};

inline bool LoadPixels(TPictureIO& picture, const std::string& path, int mode, int32_t key) {
    TSprite sprite;
    sprite.SetPath(path);
    sprite.SetTransparency(mode, key);
    return picture.Load(sprite, TPictureIO::eLoadPixelsOnly);
}

// Decodes the pixels once more into a buffer filled with the byte and compares them with the
// plain decoding.
inline void CheckDefined(const TPictureIO& plain, const std::string& path, uint8_t fill) {
    const size_t rowBytes = size_t(plain.GetPixelWidth()) * plain.GetBytesPerPixel();
    std::vector<uint8_t> buffer(rowBytes * plain.GetPixelHeight(), fill);
    TPictureIO again;
    again.SetBuffer(buffer);
    Check(LoadPixels(again, path, eTransparencyNone, 0), "a file decodes at every load");
    for (int y = 0; y < plain.GetPixelHeight(); ++y) {
        Check(std::memcmp(plain.GetRow(y), again.GetRow(y), rowBytes) == 0,
              "every pixel is defined and the same at every load");
    }
}

// Every pixel of the keyed and the alpha decoding against the plain one. With
// `unreachedTransparent`, a black pixel may be transparent black in the keyed decoding.
inline void CheckPixels(const TPictureCase& pictures, uint8_t keyRed, uint8_t keyGreen,
                        uint8_t keyBlue, bool unreachedTransparent) {
    const TPictureIO& plain = pictures.none;
    Check(pictures.colourKey.GetBytesPerPixel() == 4, "a colour key gives alpha");
    for (int y = 0; y < plain.GetPixelHeight(); ++y) {
        const uint8_t* at = plain.GetRow(y);
        const uint8_t* keyed = pictures.colourKey.GetRow(y);
        const uint8_t* alpha = pictures.alpha.GetRow(y);
        for (int x = 0; x < plain.GetPixelWidth(); ++x) {
            uint8_t r, g, b, a, kr, kg, kb, ka, ar, ag, ab, aa;
            at = plain.ReadPixel(at, r, g, b, a);
            keyed = pictures.colourKey.ReadPixel(keyed, kr, kg, kb, ka);
            alpha = pictures.alpha.ReadPixel(alpha, ar, ag, ab, aa);
            bool isKey = r == keyRed && g == keyGreen && b == keyBlue;
            Check(kr == r && kg == g && kb == b, "a colour key keeps the colours");
            bool unreached = unreachedTransparent && ka == 0 && (r | g | b) == 0;
            Check(ka == (isKey ? 0 : 255) || unreached, "the key colour alone is transparent");
            Check(aa == a, "alpha mode keeps the file's alpha");
            Check(aa == 0 ? (ar | ag | ab) == 0 : ar == r && ag == g && ab == b,
                  "alpha mode keeps the colours of visible pixels and blackens the others");
        }
    }
}

inline void DecodePicture(const uint8_t* data, size_t size, const char* fileName) {
    std::string path = WriteFile(fileName, data, size);
    TPictureCase pictures;
    bool plain = LoadPixels(pictures.none, path, eTransparencyNone, 0);
    // A picture of millions of pixels takes seconds a decoding in the instrumented build: it
    // is decoded once, and the time goes to the many small files that reach more of the
    // decoder.
    const int64_t pixels = int64_t(pictures.none.GetWidth()) * pictures.none.GetHeight();
    if (plain && pixels > kThoroughPixels) {
        Check(pictures.none.HasPixels(), "a decoded picture has its pixels");
        return;
    }
    // The key is the colour of the first pixel, so that some pixels match it.
    int32_t key = plain ? pictures.none.GetPixelColor({0, 0}, 1.0f) : 0;
    bool keyed = LoadPixels(pictures.colourKey, path, eTransparencyColorKey, key);
    bool alpha = LoadPixels(pictures.alpha, path, eTransparencyAlpha, 0);
    const TPictureIO& picture = pictures.none;
    // A colour key needs a fourth byte per pixel, which a picture near the size limit may
    // not have room for.
    bool keyFits =
        int64_t(picture.GetWidth()) * picture.GetHeight() * 4 <= TPictureMEM::kMaxOwnBytes;
    Check(alpha == plain && (keyed == plain || (plain && !keyFits)),
          "a file decodes in every mode or in none");
    if (!plain) return;
    Check(picture.HasPixels() && picture.GetPixelWidth() == picture.GetWidth() &&
              picture.GetPixelHeight() == picture.GetHeight(),
          "the pixels have the picture's size");
    Check(picture.GetBytesPerPixel() == (picture.HasAlpha() ? 4 : 3),
          "alpha pixels exactly when the file has alpha");
    Check(pictures.alpha.GetBytesPerPixel() == picture.GetBytesPerPixel(),
          "alpha mode follows the file");
    // Two fills: a pixel the decoder never writes differs between them.
    CheckDefined(picture, path, 0x00);
    CheckDefined(picture, path, 0xFF);
    const bool gif = std::string_view(fileName).ends_with(".gif");
    if (keyed) CheckPixels(pictures, uint8_t(key), uint8_t(key >> 8), uint8_t(key >> 16), gif);
}

}  // namespace Fuzz

// The entry points of a picture target reading files of the name's extension.
#define QV_PICTURE_FUZZ_TARGET(fileName)                                   \
    extern "C" int LLVMFuzzerInitialize(int*, char***) {                   \
        Fuzz::SilenceLog();                                                \
        return 0;                                                          \
    }                                                                      \
    extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) { \
        Fuzz::DecodePicture(data, size, fileName);                         \
        return 0;                                                          \
    }
