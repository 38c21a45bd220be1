#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

#include "model/core/sprite.h"

// A sprite with decoded pixels: packed rows of 3 (no alpha) or 4 (alpha last) bytes per
// pixel, in red-green-blue or blue-green-red order, top row or bottom row first. The pixels
// are owned, or lie in an external buffer owned elsewhere (the renderer's load buffer, a
// loader thread's buffer) and are then never freed by the picture.
class TPictureMEM : public TSprite {
public:
    // Neither side of a picture may exceed this.
    static constexpr int kMaxSide = 100000;
    // Pixels of their own are never larger than the renderer's load buffer, which every
    // picture loaded on the main thread decodes into.
    static constexpr int64_t kMaxOwnBytes = 40960000;

    TPictureMEM() = default;
    TPictureMEM(const TPictureMEM&) = delete;
    TPictureMEM& operator=(const TPictureMEM&) = delete;

    void FreePixels();
    // Pixels are decoded into this block from now on; an empty span detaches it.
    void SetBuffer(std::span<uint8_t> buffer) { m_externalBuffer = buffer; }
    std::span<uint8_t> GetBuffer() const { return m_externalBuffer; }
    // Pixels for the sprite's size, with or without alpha; false (logged) when the size is
    // invalid or no memory of that size can be had.
    bool AllocatePixels(bool alpha);
    // Adopts a block of width x height pixels without copying; alpha gives transparency
    // mode 2 and 4 bytes per pixel, else mode 0 and 3.
    void SetPixels(std::unique_ptr<uint8_t[]> pixels, int width, int height, bool alpha,
                   bool rgbOrder, bool bottomUp);

    const uint8_t* GetPixels() const { return m_pixels; }
    bool HasPixels() const { return m_pixels != nullptr; }
    int GetPixelWidth() const { return m_pixelWidth; }
    int GetPixelHeight() const { return m_pixelHeight; }
    int GetBytesPerPixel() const { return m_bytesPerPixel; }
    int GetRowBytes() const { return m_rowBytes; }
    bool IsBottomUp() const { return m_bottomUp; }
    bool IsRgbOrder() const { return m_rgbOrder; }

    // Row y counted from the top; null without pixels or outside the picture.
    uint8_t* GetRow(int y);
    const uint8_t* GetRow(int y) const;
    // 0xBBGGRR of the pixel, each channel times the factor when that is below 1; 0 outside
    // the picture or without pixels.
    int32_t GetPixelColor(TPoint point, float factor) const;
    bool ContainsPixel(TPoint point) const;

    // One pixel in the picture's colour order; alpha is written and read only with 4
    // bytes per pixel (255 is read otherwise). Both return the next pixel's position.
    uint8_t* WritePixel(uint8_t* at, uint8_t red, uint8_t green, uint8_t blue,
                        uint8_t alpha) const {
        at[0] = m_rgbOrder ? red : blue;
        at[1] = green;
        at[2] = m_rgbOrder ? blue : red;
        if (m_bytesPerPixel == 4) at[3] = alpha;
        return at + m_bytesPerPixel;
    }
    const uint8_t* ReadPixel(const uint8_t* at, uint8_t& red, uint8_t& green, uint8_t& blue,
                             uint8_t& alpha) const {
        red = m_rgbOrder ? at[0] : at[2];
        green = at[1];
        blue = m_rgbOrder ? at[2] : at[0];
        alpha = m_bytesPerPixel == 4 ? at[3] : 255;
        return at + m_bytesPerPixel;
    }

    void MirrorHorizontally();
    // One bit per cell of 4 x 4 pixels, sampled at the cell's top-left pixel, set where the
    // cell is transparent: alpha below 128 in mode 2, the key colour in mode 1. False in
    // mode 2 without an alpha channel, and without pixels.
    bool BuildHitMask(int32_t keyColor, int32_t mode, std::unique_ptr<uint8_t[]>& mask,
                      int& rowBytes) const;
    static int HitMaskRowBytes(int width) { return (((width + 3) >> 2) + 7) >> 3; }
    // Resamples the source into this picture at the given size with a cubic B-spline, into
    // pixels without alpha in the given colour order and row order.
    bool ScaleFrom(const TPictureMEM& source, int width, int height, bool bgr, bool bottomUp);

protected:
    // Without pixels afterwards and without the external buffer.
    void DropPixels();

private:
    std::span<uint8_t> m_externalBuffer;
    std::unique_ptr<uint8_t[]> m_ownedPixels;
    // The owned pixels, or the start of the external buffer.
    uint8_t* m_pixels = nullptr;
    int m_pixelWidth = 0;
    int m_pixelHeight = 0;
    int m_bytesPerPixel = 0;
    int m_rowBytes = 0;
    bool m_bottomUp = false;
    bool m_rgbOrder = true;
};
