#pragma once

#include <memory>

#include "graphics/texture_pages/texture_packer.h"

// The drawing library's side of one texture page, made by the renderer's CreateTexturePage
// and given back to its DeleteTexturePage.
class TTexturePageHandle {
public:
    virtual ~TTexturePageHandle() = default;
};

// One record of the renderer's page list. A record whose page became empty loses its
// texture and is reused by the next new page, so page numbers stay valid for a page's life.
struct TTexturePage {
    TTexturePage(int pageWidth, int pageHeight, int firstWidth, int firstHeight)
        : packer(pageWidth, pageHeight, firstWidth, firstHeight) {}

    bool IsFree() const { return texture == nullptr; }
    float Area() const { return width * height; }

    std::unique_ptr<TTexturePageHandle> texture;
    float width = 0.0f;
    float height = 0.0f;
    // Sum of the areas of the tiles allocated in the page.
    int usedArea = 0;
    // 3 or 4; tiles share a page only with tiles of the same bytes per texel.
    int bytesPerTexel = 0;
    TTexturePacker packer;
};
