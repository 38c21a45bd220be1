/*
 * Holds decoded pixels as packed rows and reads, mirrors, masks and resamples them. AllocatePixels
 * and SetPixels set the pixel pointer, the dimensions, the bytes per pixel and the two order flags
 * as one group. The code after them finds a row through GetRow, which hides the row order, and
 * takes channels through ReadPixel and WritePixel, which hide the colour order. The pixel
 * dimensions mean something only while m_pixels is set, because freeing leaves them unchanged.
 */
#include "graphics/pictures/picture_mem.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>
#include <string>
#include <utility>

#include "base/log.h"
#include "graphics/renderer/graphics_interface.h"
#include "model/files/memory_buffer.h"

static_assert(TPictureMEM::kMaxOwnBytes == int64_t(TGraphicsInterface::kLoadBufferSize),
              "pixels of their own are bounded by the renderer's load buffer");

namespace {

// The cubic B-spline kernel: each cubed term counts only while its base is positive.
double BSplineWeight(double x) {
    // With its terms cut off at zero the kernel vanishes from a distance of 2 on. At 0 it gives (8
    // - 4) / 6 = 2/3 and at 1 or -1 it gives 1/6, so the weights around a sample add up to 1 and
    // brightness is kept.
    auto cube = [](double base) { return base > 0.0 ? base * base * base : 0.0; };
    return (cube(x + 2.0) - 4.0 * cube(x + 1.0) + 6.0 * cube(x) - 4.0 * cube(x - 1.0)) / 6.0;
}

// Clamped before the cast, since a rounded 256 would otherwise wrap to 0.
uint8_t ToChannel(double value) { return uint8_t(std::clamp(std::lround(value), 0L, 255L)); }

}  // namespace

// The external buffer stays attached, so the next AllocatePixels decodes into it again; DropPixels
// detaches it too.
void TPictureMEM::FreePixels() {
    m_ownedPixels.reset();
    m_pixels = nullptr;
    m_rowBytes = 0;
    m_bytesPerPixel = 0;
}

void TPictureMEM::DropPixels() {
    FreePixels();
    m_externalBuffer = {};
}

bool TPictureMEM::AllocatePixels(bool alpha) {
    FreePixels();
    const int width = GetWidth();
    const int height = GetHeight();
    // A side of 0 passes: the picture then has pixels by its pointer, but ContainsPixel accepts no
    // point in it.
    if (width < 0 || width > kMaxSide || height < 0 || height > kMaxSide) {
        LogWarning("Image size of %s is invalid", GetPath());
        return false;
    }
    const int bytesPerPixel = alpha ? 4 : 3;
    // In 64 bits: two sides of 100000 pixels would wrap a 32-bit product.
    const int64_t size = int64_t(width) * bytesPerPixel * height;
    // An attached buffer is the only choice: when it is too small the call fails and does not fall
    // back to memory of its own.
    if (!m_externalBuffer.empty()) {
        if (size > int64_t(m_externalBuffer.size())) {
            LogError("Could not reserve memory (%d KB) for image '%s'. Largest available memory "
                     "block is %d KB. Please increase the memory size in the project settings.",
                     size >> 10, GetPath(), int64_t(m_externalBuffer.size()) >> 10);
            return false;
        }
        m_pixels = m_externalBuffer.data();
    } else {
        // A size over the bound skips the allocation and leaves the pointer empty, so it ends in
        // the same error as a failed new.
        if (size <= kMaxOwnBytes) m_ownedPixels.reset(new (std::nothrow) uint8_t[size_t(size)]);
        if (!m_ownedPixels) {
            LogError("Could not reserve memory (%d KB) for image '%s'. Largest available memory "
                     "block is %s KB.",
                     size >> 10, GetPath(), std::to_string(GetLargestFreeMemoryBlock() >> 10));
            return false;
        }
        m_pixels = m_ownedPixels.get();
    }
    m_pixelWidth = width;
    m_pixelHeight = height;
    m_bytesPerPixel = bytesPerPixel;
    m_rowBytes = width * bytesPerPixel;
    m_rgbOrder = true;
    m_bottomUp = false;
    // Without a renderer the defaults set above stay: red first, top row first.
    if (TGraphicsInterface* renderer = TGraphicsInterface::Instance()) {
        renderer->GetPixelLayout(m_rgbOrder, m_bottomUp);
    }
    return true;
}

void TPictureMEM::SetPixels(std::unique_ptr<uint8_t[]> pixels, int width, int height, bool alpha,
                            bool rgbOrder, bool bottomUp) {
    // The external buffer goes as well, so a later AllocatePixels takes memory of its own. The
    // block passed in must hold width x height pixels of 3 or 4 bytes without padding between the
    // rows.
    DropPixels();
    SetSize(width, height);
    SetTransparency(alpha ? eTransparencyAlpha : eTransparencyNone, 0);
    m_ownedPixels = std::move(pixels);
    m_pixels = m_ownedPixels.get();
    m_pixelWidth = width;
    m_pixelHeight = height;
    m_bytesPerPixel = alpha ? 4 : 3;
    m_rowBytes = width * m_bytesPerPixel;
    m_rgbOrder = rgbOrder;
    m_bottomUp = bottomUp;
}

uint8_t* TPictureMEM::GetRow(int y) {
    return const_cast<uint8_t*>(std::as_const(*this).GetRow(y));
}

const uint8_t* TPictureMEM::GetRow(int y) const {
    if (!m_pixels || y < 0 || y >= m_pixelHeight) return nullptr;
    // With 10 rows stored bottom row first, row 0 lies at memory row 9.
    const int memoryRow = m_bottomUp ? m_pixelHeight - 1 - y : y;
    return m_pixels + size_t(memoryRow) * size_t(m_rowBytes);
}

bool TPictureMEM::ContainsPixel(TPoint point) const {
    return m_pixels && point.x >= 0 && point.y >= 0 && point.x < m_pixelWidth &&
           point.y < m_pixelHeight;
}

int32_t TPictureMEM::GetPixelColor(TPoint point, float factor) const {
    // The 0 returned here is also the value of a black pixel; a caller that must tell them apart
    // asks ContainsPixel first.
    if (!ContainsPixel(point)) return 0;
    uint8_t red, green, blue, alpha;
    ReadPixel(GetRow(point.y) + size_t(point.x) * m_bytesPerPixel, red, green, blue, alpha);
    // The products are cut, not rounded: 255 at a factor of 0.5 becomes 127.
    if (factor < 1.0f) {
        red = uint8_t(red * factor);
        green = uint8_t(green * factor);
        blue = uint8_t(blue * factor);
    }
    return int32_t(blue) << 16 | int32_t(green) << 8 | red;
}

void TPictureMEM::MirrorHorizontally() {
    for (int y = 0; y < m_pixelHeight && m_pixels; ++y) {
        uint8_t* left = GetRow(y);
        uint8_t* right = left + size_t(m_pixelWidth - 1) * m_bytesPerPixel;
        // Whole pixels are swapped, so the channel order survives. The pointers meet in the
        // middle, and with an odd width the centre pixel stays where it is.
        for (; left < right; left += m_bytesPerPixel, right -= m_bytesPerPixel) {
            std::swap_ranges(left, left + m_bytesPerPixel, right);
        }
    }
}

bool TPictureMEM::BuildHitMask(int32_t keyColor, int32_t mode, std::unique_ptr<uint8_t[]>& mask,
                               int& rowBytes) const {
    if (!m_pixels || (mode == eTransparencyAlpha && m_bytesPerPixel != 4)) return false;
    rowBytes = HitMaskRowBytes(m_pixelWidth);
    // Rounded up, so a partial cell at the edge gets its own bit: 10 pixel rows give 3 cell rows,
    // the last sampled at row 8, which still lies inside the picture. A width of 70 gives 18 cells
    // in 3 bytes.
    const int rows = (m_pixelHeight + 3) >> 2;
    // The new mask is zeroed, so a cell counts as opaque until its bit is set.
    mask = std::make_unique<uint8_t[]>(size_t(rowBytes) * rows);
    const uint8_t keyRed = keyColor & 0xFF;
    const uint8_t keyGreen = (keyColor >> 8) & 0xFF;
    const uint8_t keyBlue = (keyColor >> 16) & 0xFF;
    for (int cy = 0; cy < rows; ++cy) {
        const uint8_t* row = GetRow(cy * 4);
        for (int cx = 0; cx * 4 < m_pixelWidth; ++cx) {
            uint8_t red, green, blue, alpha;
            ReadPixel(row + size_t(cx) * 4 * m_bytesPerPixel, red, green, blue, alpha);
            const bool transparent =
                mode == eTransparencyAlpha
                    ? alpha < 128
                    : red == keyRed && green == keyGreen && blue == keyBlue;
            // The lowest bit is the leftmost cell: cell 10 is bit 2 of byte 1.
            if (transparent) mask[size_t(cy) * rowBytes + (cx >> 3)] |= uint8_t(1 << (cx & 7));
        }
    }
    return true;
}

bool TPictureMEM::ScaleFrom(const TPictureMEM& source, int width, int height, bool bgr,
                            bool bottomUp) {
    // The source must be another picture, because AllocatePixels frees this one's pixels before
    // any are read.
    if (!source.HasPixels() || source.m_pixelWidth <= 0 || source.m_pixelHeight <= 0) return false;
    SetSize(width, height);
    if (!AllocatePixels(false)) return false;
    // Set after AllocatePixels, which puts the renderer's layout here, and before the first
    // GetRow, which depends on the row order.
    m_rgbOrder = !bgr;
    m_bottomUp = bottomUp;
    const int sourceWidth = source.m_pixelWidth;
    const int sourceHeight = source.m_pixelHeight;
    for (int j = 0; j < height; ++j) {
        // The whole part picks the source row and the fraction shifts the kernel: scaling 100 rows
        // to 200, target row 5 falls on 2.5, which gives iy 2 and fy 0.5.
        const double sy = double(j) * sourceHeight / height;
        const int iy = int(sy);
        const double fy = sy - iy;
        uint8_t* target = GetRow(j);
        for (int i = 0; i < width; ++i) {
            const double sx = double(i) * sourceWidth / width;
            const int ix = int(sx);
            const double fx = sx - ix;
            double red = 0.0, green = 0.0, blue = 0.0;
            // Four rows and four columns cover the kernel's reach. It smooths even at an unchanged
            // size: with a fraction of 0 the pixel itself weighs 2/3 in each direction and its two
            // neighbours 1/6 each.
            for (int n = -1; n <= 2; ++n) {
                // Outside the picture the nearest edge pixel stands in.
                const uint8_t* row = source.GetRow(std::clamp(iy + n, 0, sourceHeight - 1));
                const double weightY = BSplineWeight(double(n) - fy);
                for (int m = -1; m <= 2; ++m) {
                    const int x = std::clamp(ix + m, 0, sourceWidth - 1);
                    const double weight = weightY * BSplineWeight(double(m) - fx);
                    uint8_t r, g, b, a;
                    source.ReadPixel(row + size_t(x) * source.m_bytesPerPixel, r, g, b, a);
                    red += weight * r;
                    green += weight * g;
                    blue += weight * b;
                }
            }
            target = WritePixel(target, ToChannel(red), ToChannel(green), ToChannel(blue), 255);
        }
    }
    return true;
}
