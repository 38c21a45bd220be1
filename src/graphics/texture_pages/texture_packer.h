#pragma once

#include <array>
#include <memory>
#include <optional>

#include "graphics/renderer/render_geometry.h"

// One node of a texture page's packing tree. A node covers a rectangle whose top-left
// block of allocWidth x allocHeight was the allocation that made it; the split point at the
// block's far corner divides the node into four quadrants, and `flags` tells which of them
// are in use (by a tile or by a child node).
struct TPackerNode {
    enum TQuadrant : int {
        eTopLeft = 1,
        eTopRight = 2,
        eBottomLeft = 4,
        eBottomRight = 8,
    };

    TPackerNode(int left, int top, int right, int bottom, int blockWidth, int blockHeight,
                TPackerNode* owner);

    int Width() const { return x1 - x0; }
    int Height() const { return y1 - y0; }
    bool IsFree(int quadrant) const;

    // Rectangle, x1 and y1 exclusive.
    int x0;
    int y0;
    int x1;
    int y1;
    int allocWidth;
    int allocHeight;
    int rightWidth;
    int bottomHeight;
    int sx;
    int sy;
    std::array<std::unique_ptr<TPackerNode>, 4> children;
    TPackerNode* parent;
    int flags = eTopLeft;
};

// The rectangle packer of one texture page: best fit over the free regions of its tree.
class TTexturePacker {
public:
    // A page of the given size whose first allocation sits at (0, 0).
    TTexturePacker(int pageWidth, int pageHeight, int firstWidth, int firstHeight);

    // The top-left corner of room for a block of that size, now marked as used; none when
    // the page has no room.
    std::optional<TPoint> Allocate(int width, int height);
    // Returns an allocated block (x1, y1 exclusive) to the page.
    void Release(int x0, int y0, int x1, int y1);
    // True when nothing is allocated any more.
    bool IsEmpty() const { return m_root.flags == 0; }

    const TPackerNode& Root() const { return m_root; }

private:
    struct TSize {
        int width;
        int height;
    };

    // True when a block no larger than this one was refused since the last release: room
    // only shrinks as blocks are placed, so the page has none for this one either.
    bool RefusedBefore(int width, int height) const;
    void Refuse(int width, int height);

    TPackerNode m_root;
    // The smallest refused sizes (none of them both narrower and lower than another), so
    // that a full page answers at once instead of searching its whole tree again. They are
    // kept beside the root, not in memory of their own: a page asked for room is usually one
    // not touched for a long while, and each further place read costs a cache miss.
    static constexpr int kMaxRefused = 8;
    std::array<TSize, kMaxRefused> m_refused{};
    int m_refusedCount = 0;
};
