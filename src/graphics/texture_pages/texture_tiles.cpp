// Cutting pictures into tiles and placing the tiles on the shared texture pages.
#include <algorithm>

#include "graphics/renderer/graphics_interface.h"

namespace {

// The size a tile takes on a shared page along one axis, and its border flags there: a full
// 256 needs no border, 255 gets a leading one, anything smaller one on each side.
struct TTileSpan {
    // The room taken in the page, borders included, so up to two more than the source part it
    // holds.
    int pageSize;
    uint8_t borders;
};

// A source of 100 takes 102 and 254 takes 256, both with two borders, while 255 takes 256 with the
// leading border alone. The source size must be at most 256, as CreateTiles ensures, or the span
// would no longer fit on a page.
TTileSpan SpanOf(int sourceSize, uint8_t leading, uint8_t trailing) {
    const int page = TGraphicsInterface::kPageSize;
    if (sourceSize == page) return {page, 0};
    if (sourceSize == page - 1) return {page, leading};
    return {sourceSize + 2, uint8_t(leading | trailing)};
}

}  // namespace

// When the index equals m_pages.size() a record is appended; a smaller one replaces a free record
// whole, packer included, so nothing of the earlier page remains. The record has no texture yet,
// so IsFree() stays true until MakePageTexture succeeds: the two belong together, in this order.
int TGraphicsInterface::TakeFreePage(int pageWidth, int pageHeight, int firstWidth,
                                     int firstHeight) {
    auto page = std::make_unique<TTexturePage>(pageWidth, pageHeight, firstWidth, firstHeight);
    // The packer's constructor has already placed the first block, so its area is counted here and
    // no Allocate call follows for it.
    page->usedArea = firstWidth * firstHeight;
    const size_t index = m_pageIndex.FirstFree(m_pages.size());
    if (index < m_pages.size()) {
        m_pages[index] = std::move(page);
    } else {
        m_pages.push_back(std::move(page));
    }
    m_pageIndex.MarkUsed(index);
    m_pageIndex.Reopened(index);
    return int(index);
}

bool TGraphicsInterface::MakePageTexture(int index, int pageWidth, int pageHeight,
                                         int bytesPerTexel) {
    TTexturePage& page = *m_pages[index];
    if (!CreateTexturePage(pageWidth, pageHeight, bytesPerTexel, page.texture)) {
        // The record stays free for the next page.
        page.texture.reset();
        page.usedArea = 0;
        // TakeFreePage has marked the record as used, which must be undone. The packer's first
        // block needs no release, because the next new page builds its record afresh.
        m_pageIndex.MarkFree(size_t(index));
        return false;
    }
    page.width = float(pageWidth);
    page.height = float(pageHeight);
    page.bytesPerTexel = bytesPerTexel;
    return true;
}

// Returns the page number with the block's corner in `at`, or -1 with `at` untouched when a new
// page has to be opened.
int TGraphicsInterface::PlaceOnSharedPage(int width, int height, int bytesPerTexel, TPoint& at) {
    // Best fit inside the first page with room, not across pages. Pages of their own are
    // filled by their one block, and free records hold nothing: only shared pages of the
    // tile's texels are asked, and of those only the ones not known to be too full.
    size_t found = m_pageIndex.NextCandidate(width, height, bytesPerTexel, 0);
    while (found != TPageListIndex::kNone) {
        TTexturePage& page = *m_pages[found];
        if (std::optional<TPoint> room = page.packer.Allocate(width, height)) {
            page.usedArea += width * height;
            at = *room;
            return int(found);
        }
        // The search goes on from the record after this one, past the page that has just refused.
        m_pageIndex.Refused(width, height, bytesPerTexel, found);
        found = m_pageIndex.NextCandidate(width, height, bytesPerTexel, found + 1);
    }
    return -1;
}

// The sizes are those on the page, borders included. On failure the tile comes back as it was
// declared, and callers tell by its negative page.
TTile TGraphicsInterface::AllocateTile(int width, int height, int bytesPerTexel, bool ownTexture) {
    TTile tile;
    TPoint at;
    int index = ownTexture ? -1 : PlaceOnSharedPage(width, height, bytesPerTexel, at);
    if (index < 0) {
        const int pageWidth = ownTexture ? width : kPageSize;
        const int pageHeight = ownTexture ? height : kPageSize;
        index = TakeFreePage(pageWidth, pageHeight, width, height);
        if (!MakePageTexture(index, pageWidth, pageHeight, bytesPerTexel)) return tile;
        // Marked only once the texture exists, so that a page whose creation failed is not offered
        // to other tiles.
        if (!ownTexture) m_pageIndex.MarkShared(size_t(index), bytesPerTexel);
    }
    tile.page = index;
    // The block exactly as allocated, far edges exclusive. FreeTile passes these same numbers to
    // the packer, so they must stay unchanged while the tile lives.
    tile.pageX0 = at.x;
    tile.pageY0 = at.y;
    tile.pageX1 = at.x + width;
    tile.pageY1 = at.y + height;
    tile.u = float(at.x);
    tile.v = float(at.y);
    return tile;
}

// Cuts the picture row by row into squares of 256, with smaller rests at the right and bottom. On
// shared pages a 600 x 100 picture gives source widths of 256, 256 and 88, in blocks 256, 256 and
// 90 wide and 102 high. With textures of their own, tiles get their exact size and no borders. An
// empty picture gets no tiles and still succeeds.
bool TGraphicsInterface::CreateTiles(int width, int height, int bytesPerTexel,
                                     TSpriteGraphics& graphics, bool ownTexture) {
    for (int y = 0; y < height; y += kPageSize) {
        for (int x = 0; x < width; x += kPageSize) {
            const int sw = std::min(kPageSize, width - x);
            const int sh = std::min(kPageSize, height - y);
            TTileSpan across{sw, 0};
            TTileSpan down{sh, 0};
            if (!ownTexture) {
                across = SpanOf(sw, TTile::eBorderLeft, TTile::eBorderRight);
                down = SpanOf(sh, TTile::eBorderTop, TTile::eBorderBottom);
            }
            TTile tile = AllocateTile(across.pageSize, down.pageSize, bytesPerTexel, ownTexture);
            if (tile.page < 0) {
                // All or nothing: the tiles already placed go back to their pages, and the list is
                // cleared so that their blocks cannot be released a second time through it.
                for (const TTile& made : graphics.Tiles()) FreeTile(made);
                graphics.ClearTiles();
                graphics.SetSize(0);
                return false;
            }
            tile.srcX0 = x;
            tile.srcY0 = y;
            tile.srcX1 = x + sw;
            tile.srcY1 = y + sh;
            tile.borders = across.borders | down.borders;
            graphics.AddTile(tile);
        }
    }
    // Widening the first factor makes the whole product 64-bit. Only the picture's texels count,
    // not borders or unused page room.
    graphics.SetSize(int64_t(width) * height * bytesPerTexel);
    return true;
}

// A tile without a valid page number, or whose page has already been given up, is ignored.
void TGraphicsInterface::FreeTile(const TTile& tile) {
    if (tile.page < 0 || tile.page >= GetTexturePageCount()) return;
    TTexturePage& page = *m_pages[tile.page];
    if (page.IsFree()) return;
    page.packer.Release(tile.pageX0, tile.pageY0, tile.pageX1, tile.pageY1);
    page.usedArea -= tile.PageWidth() * tile.PageHeight();
    m_pageIndex.Reopened(size_t(tile.page));
    // The record itself stays in m_pages, as erasing it would shift the page numbers other tiles
    // hold.
    if (page.packer.IsEmpty()) {
        DeleteTexturePage(std::move(page.texture));
        m_pageIndex.MarkFree(size_t(tile.page));
    }
}

// Takes the graphics over, so the object itself goes on return, after its tiles have been given
// back.
void TGraphicsInterface::FreeAllTiles(std::unique_ptr<TSpriteGraphics> graphics) {
    if (!graphics) return;
    for (const TTile& tile : graphics->Tiles()) FreeTile(tile);
}

// Nothing is cut here: 600 x 100 becomes a single tile on one texture of that size, without
// borders. On failure `graphics` is left as it was.
bool TGraphicsInterface::AllocateGraphics(int width, int height, int bytesPerTexel,
                                          TSpriteGraphics& graphics) {
    TTile tile = AllocateTile(width, height, bytesPerTexel, true);
    if (tile.page < 0) return false;
    tile.srcX1 = width;
    tile.srcY1 = height;
    graphics.AddTile(tile);
    graphics.SetSize(int64_t(width) * height * bytesPerTexel);
    return true;
}
