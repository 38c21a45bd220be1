// Texture pages, uploading tiles and drawing pictures.
#include <GL/glew.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "base/log.h"
#include "graphics/renderer/gl_quad.h"
#include "graphics/renderer/graphics_ogl.h"
#include "graphics/renderer/graphics_ogl_page.h"

namespace {

GLint FilterOf(int nearest) { return nearest ? GL_NEAREST : GL_LINEAR; }

// The tile's source rows into the buffer, each with its left and right border texel where
// the tile has them. The texel size is a constant so that copying one texel is a single
// move, not a call: tiles are a few dozen texels wide.
template <size_t kTexelBytes>
void CopyBorderedRows(const TTile& tile, const uint8_t* pixels, int rowBytes, uint8_t* target,
                      size_t tileRowBytes) {
    const size_t sourceRowBytes = size_t(tile.SourceWidth()) * kTexelBytes;
    const bool left = tile.borders & TTile::eBorderLeft;
    const bool right = tile.borders & TTile::eBorderRight;
    const uint8_t* source =
        pixels + size_t(tile.srcY0) * rowBytes + size_t(tile.srcX0) * kTexelBytes;
    for (int row = tile.srcY0; row < tile.srcY1; ++row) {
        uint8_t* texel = target;
        if (left) {
            std::memcpy(texel, source, kTexelBytes);
            texel += kTexelBytes;
        }
        std::memcpy(texel, source, sourceRowBytes);
        if (right) {
            std::memcpy(texel + sourceRowBytes, source + sourceRowBytes - kTexelBytes,
                        kTexelBytes);
        }
        source += rowBytes;
        target += tileRowBytes;
    }
}

}  // namespace

bool TGraphicsOGL::CreateTexturePage(int width, int height, int bytesPerTexel,
                                     std::unique_ptr<TTexturePageHandle>& page) {
    page.reset();
    if (bytesPerTexel != 3 && bytesPerTexel != 4) {
        LogError("Unsupported texture format. Bytes per texel: %d", bytesPerTexel);
        return false;
    }
    auto handle = std::make_unique<TGLTexturePage>();
    handle->width = width;
    handle->height = height;
    handle->bytesPerTexel = bytesPerTexel;
    std::vector<unsigned int>& spares = SparePages(bytesPerTexel);
    if (IsSharedPage(*handle) && !spares.empty()) {
        // Its storage stays: the tiles placed on it replace what they cover, and what they
        // do not cover is never drawn.
        handle->texture = spares.back();
        handle->defined = true;
        spares.pop_back();
    } else {
        // No storage yet: the page's first tile defines it.
        glGenTextures(1, &handle->texture);
    }
    glBindTexture(GL_TEXTURE_2D, handle->texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, FilterOf(m_minFilterNearest));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, FilterOf(m_magFilterNearest));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    page = std::move(handle);
    return true;
}

// A shared page's texture is kept for the next page: the driver clears the storage of every
// new texture, and a page's is too large for the memory allocator to hand out again without
// asking the system afresh, which together cost several times the tiles' own upload. The
// renderer so never holds more pages than it once had in use at the same time.
void TGraphicsOGL::DeleteTexturePage(std::unique_ptr<TTexturePageHandle> page) {
    if (!page) return;
    const TGLTexturePage& texturePage = static_cast<TGLTexturePage&>(*page);
    if (IsSharedPage(texturePage) && texturePage.defined) {
        SparePages(texturePage.bytesPerTexel).push_back(texturePage.texture);
        return;
    }
    glDeleteTextures(1, &texturePage.texture);
}

bool TGraphicsOGL::IsSharedPage(const TGLTexturePage& page) {
    return page.width == kPageSize && page.height == kPageSize;
}

std::vector<unsigned int>& TGraphicsOGL::SparePages(int bytesPerTexel) {
    return bytesPerTexel == 4 ? m_sparePages[1] : m_sparePages[0];
}

void TGraphicsOGL::DeleteSparePages() {
    for (std::vector<unsigned int>& spares : m_sparePages) {
        if (!spares.empty()) glDeleteTextures(GLsizei(spares.size()), spares.data());
        spares.clear();
    }
}

bool TGraphicsOGL::CreateGraphics(std::unique_ptr<TSpriteGraphics>& out, const uint8_t* pixels,
                                  int width, int height, int bytesPerPixel, int rowBytes,
                                  bool ownTexture) {
    out = std::make_unique<TSpriteGraphics>(width, height);
    if (!pixels) return AllocateGraphics(width, height, bytesPerPixel, *out);
    if (!CreateTiles(width, height, bytesPerPixel, *out, ownTexture)) return false;
    for (const TTile& tile : out->Tiles()) UploadTile(tile, pixels, bytesPerPixel, rowBytes);
    return true;
}

// Only the tile's rectangle reaches the page. A page's first tile defines its storage: with
// the tile's texels when it covers the page, else without content, which no tile shows.
void TGraphicsOGL::UploadTile(const TTile& tile, const uint8_t* pixels, int bytesPerPixel,
                              int rowBytes) {
    TGLTexturePage& page = static_cast<TGLTexturePage&>(*Page(tile.page).texture);
    const uint8_t* texels = nullptr;
    int rowLength = tile.PageWidth();
    if (tile.borders == 0 && rowBytes % bytesPerPixel == 0) {
        // Straight from the picture's rows.
        texels = pixels + size_t(tile.srcY0) * rowBytes + size_t(tile.srcX0) * bytesPerPixel;
        rowLength = rowBytes / bytesPerPixel;
    } else {
        texels = BorderedTile(tile, pixels, bytesPerPixel, rowBytes);
    }
    glBindTexture(GL_TEXTURE_2D, page.texture);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, rowLength);
    const bool wholePage = tile.PageWidth() == page.width && tile.PageHeight() == page.height;
    const bool defines = !page.defined;
    if (defines) {
        glTexImage2D(GL_TEXTURE_2D, 0, GLint(page.Format()), page.width, page.height, 0,
                     page.Format(), GL_UNSIGNED_BYTE, wholePage ? texels : nullptr);
        page.defined = true;
    }
    if (!(defines && wholePage)) {
        glTexSubImage2D(GL_TEXTURE_2D, 0, tile.pageX0, tile.pageY0, tile.PageWidth(),
                        tile.PageHeight(), page.Format(), GL_UNSIGNED_BYTE, texels);
    }
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
}

const uint8_t* TGraphicsOGL::BorderedTile(const TTile& tile, const uint8_t* pixels,
                                          int bytesPerPixel, int rowBytes) {
    const size_t tileRowBytes = size_t(tile.PageWidth()) * bytesPerPixel;
    const size_t tileBytes = tileRowBytes * size_t(tile.PageHeight());
    // The buffer only grows: shrinking it for a small tile would have it cleared anew for
    // the next larger one.
    if (m_tileTexels.size() < tileBytes) m_tileTexels.resize(tileBytes);
    uint8_t* buffer = m_tileTexels.data();
    const int firstRow = (tile.borders & TTile::eBorderTop) ? 1 : 0;
    const int rows = tile.SourceHeight();
    uint8_t* sourceRows = buffer + size_t(firstRow) * tileRowBytes;
    if (bytesPerPixel == 4) {
        CopyBorderedRows<4>(tile, pixels, rowBytes, sourceRows, tileRowBytes);
    } else {
        CopyBorderedRows<3>(tile, pixels, rowBytes, sourceRows, tileRowBytes);
    }
    if (tile.borders & TTile::eBorderTop) std::memcpy(buffer, buffer + tileRowBytes, tileRowBytes);
    if (tile.borders & TTile::eBorderBottom) {
        std::memcpy(buffer + size_t(firstRow + rows) * tileRowBytes,
                    buffer + size_t(firstRow + rows - 1) * tileRowBytes, tileRowBytes);
    }
    return buffer;
}

void TGraphicsOGL::FreeGraphics(std::unique_ptr<TSpriteGraphics> graphics) {
    FreeAllTiles(std::move(graphics));
}

bool TGraphicsOGL::DeleteGraphics(std::unique_ptr<TSpriteGraphics>& graphics) {
    graphics.reset();
    return true;
}

void TGraphicsOGL::DrawGraphics(const TSpriteGraphics* graphics, const TRect& source,
                                const TRect& destination, float alpha, int colour) {
    if (!graphics) return;
    StartPendingFrame();
    m_colour.Set(colour, alpha);
    for (const TTile& tile : graphics->Tiles()) DrawTile(tile, source, destination);
}

// The part of the tile inside the source rectangle, mapped linearly onto the destination.
void TGraphicsOGL::DrawTile(const TTile& tile, const TRect& source, const TRect& destination) {
    const int ix0 = std::max(tile.srcX0, source.x);
    const int iy0 = std::max(tile.srcY0, source.y);
    const int ix1 = std::min(tile.srcX1, source.x + source.width);
    const int iy1 = std::min(tile.srcY1, source.y + source.height);
    if (ix0 >= ix1 || iy0 >= iy1) return;
    TTexturePage& record = Page(tile.page);
    if (record.IsFree()) return;
    const TGLTexturePage& page = static_cast<const TGLTexturePage&>(*record.texture);

    auto mapX = [&](int x) {
        return float(x - source.x) / float(source.width) * float(destination.width) +
               float(destination.x);
    };
    auto mapY = [&](int y) {
        return float(y - source.y) / float(source.height) * float(destination.height) +
               float(destination.y);
    };
    const float left = (tile.borders & TTile::eBorderLeft) ? 1.0f : 0.0f;
    const float top = (tile.borders & TTile::eBorderTop) ? 1.0f : 0.0f;
    const float u0 = (tile.u + float(ix0 - tile.srcX0) + left) / record.width;
    const float v0 = (tile.v + float(iy0 - tile.srcY0) + top) / record.height;
    const float u1 = u0 + float(ix1 - ix0) / record.width;
    const float v1 = v0 + float(iy1 - iy0) / record.height;
    const float x0 = mapX(ix0);
    const float y0 = mapY(iy0);
    const float x1 = mapX(ix1);
    const float y1 = mapY(iy1);

    glBindTexture(GL_TEXTURE_2D, page.texture);
    DrawTexturedQuad(x0, y0, x1, y1, u0, v0, u1, v1);
}

int64_t TGraphicsOGL::GetTextureId(const TSpriteGraphics* graphics) {
    if (!graphics || graphics->Tiles().empty()) return -1;
    const TTexturePage& record = Page(graphics->Tiles().front().page);
    if (record.IsFree()) return -1;
    return static_cast<const TGLTexturePage&>(*record.texture).texture;
}

void TGraphicsOGL::BindTextureWithMipmaps(int64_t texture) {
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, GLuint(texture));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                    m_minFilterNearest ? GL_LINEAR_MIPMAP_NEAREST : GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_GENERATE_MIPMAP, GL_TRUE);
}

void TGraphicsOGL::AllocateTextureStorage(int width, int height, int64_t texture) {
    glBindTexture(GL_TEXTURE_2D, GLuint(texture));
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
}
