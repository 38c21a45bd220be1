/*
 * Packs blocks into a page with a tree of nodes, each a rectangle split into four quadrants at the
 * lower right corner of its first block. Allocate searches the tree for the free region that the
 * block fills best, marks its quadrants as taken and, when space is left over, hangs a child node
 * on that region to divide the rest. Release finds the node again from the block's coordinates,
 * frees the quadrants and removes nodes that became empty. A short list of refused sizes spares
 * searches that must fail, until a release makes room.
 */
#include "graphics/texture_pages/texture_packer.h"

#include <algorithm>

namespace {

// Kinds of candidate regions: the quadrant bits they take.
enum TRegionKind : int {
    eLeftColumn = TPackerNode::eTopLeft | TPackerNode::eBottomLeft,
    eTopStrip = TPackerNode::eTopLeft | TPackerNode::eTopRight,
    eRightColumn = TPackerNode::eTopRight | TPackerNode::eBottomRight,
    eBottomStrip = TPackerNode::eBottomLeft | TPackerNode::eBottomRight,
};

struct TRegion {
    int x0;
    int y0;
    int x1;
    int y1;
    int Width() const { return x1 - x0; }
    int Height() const { return y1 - y0; }
};

TRegion RegionOf(const TPackerNode& node, int kind) {
    switch (kind) {
        case eLeftColumn:
            return {node.x0, node.y0, node.sx, node.y1};
        case eTopStrip:
            return {node.x0, node.y0, node.x1, node.sy};
        case eRightColumn:
            return {node.sx, node.y0, node.x1, node.y1};
        case eBottomStrip:
            return {node.x0, node.sy, node.x1, node.y1};
        case TPackerNode::eTopLeft:
            return {node.x0, node.y0, node.sx, node.sy};
        case TPackerNode::eTopRight:
            return {node.sx, node.y0, node.x1, node.sy};
        case TPackerNode::eBottomRight:
            return {node.sx, node.sy, node.x1, node.y1};
        default:
            return {node.x0, node.sy, node.sx, node.y1};
    }
}

struct TBestFit {
    TPackerNode* node = nullptr;
    int kind = 0;
    double score = 0.0;
};

void Consider(TPackerNode& node, int kind, int width, int height, TBestFit& best) {
    // The score is the share of the region that the block fills: 32 x 32 scores 0.25 in a 64 x 64
    // region and 0.5 in a 32 x 64 one, which wins. On a tie the region found first stays.
    TRegion region = RegionOf(node, kind);
    // Floating point: in integers every inexact fit would score 0.
    double score = (double(width) * height) / (double(region.Width()) * region.Height());
    if (score > best.score)
        best = {&node, kind, score};
}

// The node's own regions, strips and columns before the single quadrants they contain.
void ConsiderRegions(TPackerNode& node, int a, int b, TBestFit& best) {
    using Q = TPackerNode;
    // Only the narrow side is tested. The long side spans the whole node, which Search and
    // Allocate have already found large enough for the block.
    const bool leftColumn =
        node.IsFree(Q::eTopLeft) && node.IsFree(Q::eBottomLeft) && node.allocWidth >= a;
    const bool topStrip =
        node.IsFree(Q::eTopLeft) && node.IsFree(Q::eTopRight) && node.allocHeight >= b;
    const bool rightColumn =
        node.IsFree(Q::eTopRight) && node.IsFree(Q::eBottomRight) && node.rightWidth >= a;
    const bool bottomStrip =
        node.IsFree(Q::eBottomLeft) && node.IsFree(Q::eBottomRight) && node.bottomHeight >= b;
    if (leftColumn)
        Consider(node, eLeftColumn, a, b, best);
    if (topStrip)
        Consider(node, eTopStrip, a, b, best);
    if (rightColumn)
        Consider(node, eRightColumn, a, b, best);
    if (bottomStrip)
        Consider(node, eBottomStrip, a, b, best);
    // A single quadrant is offered only when no free strip or column containing it fits, so the
    // larger region is taken whole and its remainder stays in one piece for the child node.
    if (node.IsFree(Q::eTopLeft) && node.allocWidth >= a && node.allocHeight >= b && !leftColumn &&
        !topStrip) {
        Consider(node, Q::eTopLeft, a, b, best);
    }
    if (node.IsFree(Q::eTopRight) && node.rightWidth >= a && node.allocHeight >= b && !topStrip &&
        !rightColumn) {
        Consider(node, Q::eTopRight, a, b, best);
    }
    if (node.IsFree(Q::eBottomRight) && node.rightWidth >= a && node.bottomHeight >= b &&
        !rightColumn && !bottomStrip) {
        Consider(node, Q::eBottomRight, a, b, best);
    }
    if (node.IsFree(Q::eBottomLeft) && node.allocWidth >= a && node.bottomHeight >= b &&
        !leftColumn && !bottomStrip) {
        Consider(node, Q::eBottomLeft, a, b, best);
    }
}

// Depth first: the children that can hold the block, then the node itself.
void Search(TPackerNode& node, int a, int b, TBestFit& best) {
    for (std::unique_ptr<TPackerNode>& child : node.children) {
        if (child && child->Width() >= a && child->Height() >= b)
            Search(*child, a, b, best);
    }
    ConsiderRegions(node, a, b, best);
}

bool Contains(const TPackerNode& node, int x0, int y0, int x1, int y1) {
    return x0 >= node.x0 && y0 >= node.y0 && x1 <= node.x1 && y1 <= node.y1;
}

void ClearQuadrants(TPackerNode& node, int x0, int y0, int x1, int y1) {
    // The comparisons are strict because right and bottom edges are exclusive: a block ending
    // exactly at the split point does not touch the quadrants beyond it. A strip or column passes
    // two tests and clears both of its quadrants.
    if (x0 < node.sx && y0 < node.sy)
        node.flags &= ~TPackerNode::eTopLeft;
    if (x1 > node.sx && y0 < node.sy)
        node.flags &= ~TPackerNode::eTopRight;
    if (x1 > node.sx && y1 > node.sy)
        node.flags &= ~TPackerNode::eBottomRight;
    if (x0 < node.sx && y1 > node.sy)
        node.flags &= ~TPackerNode::eBottomLeft;
}

}  // namespace

TPackerNode::TPackerNode(int left, int top, int right, int bottom, int blockWidth, int blockHeight,
                         TPackerNode* owner)
    : x0(left),
      y0(top),
      x1(right),
      y1(bottom),
      allocWidth(blockWidth),
      allocHeight(blockHeight),
      rightWidth(right - left - blockWidth),
      bottomHeight(bottom - top - blockHeight),
      sx(left + blockWidth),
      sy(top + blockHeight),
      parent(owner) {}

bool TPackerNode::IsFree(int quadrant) const {
    if (flags & quadrant)
        return false;
    // When the first block spans the node's full width, both right quadrants count as not free.
    // The bottom strip then fails, and the bottom left quadrant, equally wide, is offered instead.
    const bool left = quadrant == eTopLeft || quadrant == eBottomLeft;
    const bool top = quadrant == eTopLeft || quadrant == eTopRight;
    // A quadrant without width or height (split point on the node's edge) holds nothing.
    return (left ? allocWidth : rightWidth) > 0 && (top ? allocHeight : bottomHeight) > 0;
}

// Children point back to this root, so the packer must stay at its address while it has any.
TTexturePacker::TTexturePacker(int pageWidth, int pageHeight, int firstWidth, int firstHeight)
    : m_root(0, 0, pageWidth, pageHeight, firstWidth, firstHeight, nullptr) {}

std::optional<TPoint> TTexturePacker::Allocate(int width, int height) {
    if (width <= 0 || height <= 0 || m_root.Width() < width || m_root.Height() < height) {
        return std::nullopt;
    }
    if (RefusedBefore(width, height))
        return std::nullopt;
    TBestFit best;
    Search(m_root, width, height, best);
    if (!best.node) {
        Refuse(width, height);
        return std::nullopt;
    }
    TPackerNode& node = *best.node;
    // A kind is itself a mask of quadrant bits, so it marks the region directly. Example: a 100 x
    // 100 node split at (40, 30) with its top left taken gets a 50 x 20 block. The right column,
    // 60 x 100, scores 0.17 against 0.14 for the bottom strip, so both right quadrants are marked
    // and the child covers (40, 0) to (100, 100), split at (90, 20).
    node.flags |= best.kind;
    TRegion region = RegionOf(node, best.kind);
    if (region.Width() > width || region.Height() > height) {
        for (std::unique_ptr<TPackerNode>& slot : node.children) {
            if (slot)
                continue;
            slot = std::make_unique<TPackerNode>(region.x0, region.y0, region.x1, region.y1, width,
                                                 height, &node);
            break;
        }
    }
    return TPoint{region.x0, region.y0};
}

bool TTexturePacker::RefusedBefore(int width, int height) const {
    // What refused a block also refuses one at least as wide and as high: after 64 x 32 fails, 64
    // x 64 is turned down unsearched, but 32 x 100 is not.
    return std::any_of(m_refused.begin(), m_refused.begin() + m_refusedCount,
                       [&](const TSize& refused) {
                           return refused.width <= width && refused.height <= height;
                       });
}

void TTexturePacker::Refuse(int width, int height) {
    // Entries the new size covers are dropped as redundant; remove_if keeps the rest in order,
    // oldest first.
    auto kept = std::remove_if(
        m_refused.begin(), m_refused.begin() + m_refusedCount,
        [&](const TSize& refused) { return refused.width >= width && refused.height >= height; });
    m_refusedCount = int(kept - m_refused.begin());
    if (m_refusedCount == kMaxRefused) {
        // The oldest is forgotten: the page is only searched again for it.
        std::move(m_refused.begin() + 1, m_refused.end(), m_refused.begin());
        --m_refusedCount;
    }
    m_refused[size_t(m_refusedCount++)] = {width, height};
}

void TTexturePacker::Release(int x0, int y0, int x1, int y1) {
    // The freed space may join with its neighbours, so no earlier refusal can be relied on.
    m_refusedCount = 0;
    // Siblings do not overlap, so at most one child contains the block. The deepest such node is
    // the one whose quadrants it took.
    TPackerNode* node = &m_root;
    for (;;) {
        TPackerNode* inner = nullptr;
        for (std::unique_ptr<TPackerNode>& child : node->children) {
            if (child && Contains(*child, x0, y0, x1, y1)) {
                inner = child.get();
                break;
            }
        }
        if (!inner)
            break;
        node = inner;
    }
    ClearQuadrants(*node, x0, y0, x1, y1);
    // An emptied node leaves its parent's slots before its area is released there, so
    // that nothing can find it again.
    while (node != &m_root && node->flags == 0) {
        // Resetting the slot destroys the node, so its parent and rectangle are copied first.
        // Clearing that area may empty the parent too, and the loop climbs on. The root stays,
        // with its split point, even when the page is empty.
        TPackerNode* parent = node->parent;
        TRegion area{node->x0, node->y0, node->x1, node->y1};
        for (std::unique_ptr<TPackerNode>& slot : parent->children) {
            if (slot.get() == node)
                slot.reset();
        }
        ClearQuadrants(*parent, area.x0, area.y0, area.x1, area.y1);
        node = parent;
    }
}
