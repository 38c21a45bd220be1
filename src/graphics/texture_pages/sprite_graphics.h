#pragma once

#include <cstdint>
#include <memory>
#include <vector>

// One tile of a picture: a piece of at most 256 x 256 pixels placed on a texture page.
struct TTile {
    enum TBorder : uint8_t {
        eBorderLeft = 1,
        eBorderRight = 2,
        eBorderTop = 4,
        eBorderBottom = 8,
    };

    // Source rectangle in the picture's pixels, x1 and y1 exclusive.
    int srcX0 = 0;
    int srcY0 = 0;
    int srcX1 = 0;
    int srcY1 = 0;
    // The page rectangle's left and top.
    float u = 0.0f;
    float v = 0.0f;
    // The texels the tile occupies on its page, borders included; x1 and y1 exclusive.
    int pageX0 = 0;
    int pageY0 = 0;
    int pageX1 = 0;
    int pageY1 = 0;
    // Position of the page in the renderer's page list; -1 when the allocation failed.
    int page = -1;
    uint8_t borders = 0;

    int SourceWidth() const { return srcX1 - srcX0; }
    int SourceHeight() const { return srcY1 - srcY0; }
    int PageWidth() const { return pageX1 - pageX0; }
    int PageHeight() const { return pageY1 - pageY0; }
};

// The renderer's handle of one picture's graphics: its tiles on the shared texture pages,
// its hit mask and a reference count that starts at 1 (1 meaning held only by the sprite
// cache).
class TSpriteGraphics {
public:
    TSpriteGraphics(int width, int height) : m_width(width), m_height(height) {}

    int Width() const { return m_width; }
    int Height() const { return m_height; }

    // Texture memory in bytes: width x height x bytes per texel; 0 after a failed tiling.
    int64_t Size() const { return m_size; }
    void SetSize(int64_t bytes) { m_size = bytes; }

    const std::vector<TTile>& Tiles() const { return m_tiles; }
    void AddTile(const TTile& tile) { m_tiles.push_back(tile); }
    void ClearTiles() { m_tiles.clear(); }

    const uint8_t* HitMask() const { return m_hitMask.get(); }
    int HitMaskRowBytes() const { return m_hitMaskRowBytes; }
    void SetHitMask(std::unique_ptr<uint8_t[]> mask, int rowBytes) {
        m_hitMask = std::move(mask);
        m_hitMaskRowBytes = rowBytes;
    }

    void AddRef() { ++m_refCount; }
    void DecRef() { --m_refCount; }
    int GetRefCount() const { return m_refCount; }

private:
    int64_t m_size = 0;
    std::vector<TTile> m_tiles;
    std::unique_ptr<uint8_t[]> m_hitMask;
    int m_hitMaskRowBytes = 0;
    int m_width;
    int m_height;
    int m_refCount = 1;
};
