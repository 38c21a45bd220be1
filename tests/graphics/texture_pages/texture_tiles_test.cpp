/*
 * Runs the tiling of pictures into texture pages against a fake renderer, so that page records,
 * tile borders and creation failures can be checked without a graphics device. Pictures are made
 * through the renderer, which cuts them into tiles and hands back a graphics object, and the tests
 * then compare those tiles with the renderer's page records. The packer that places blocks within
 * one page is also driven directly. A long random run repeats creating and freeing, and after each
 * step rebuilds the page contents from the live pictures to compare them with the renderer's own
 * bookkeeping. Statistics and the page viewer are checked last.
 */
#include <gtest/gtest.h>

#include <map>
#include <random>

#include "graphics/fake_renderer.h"
#include "graphics/render_printers.h"
#include "graphics/texture_pages/texture_packer.h"

namespace {

// The source rectangle holds a position and a size in the picture, while the page sizes include
// the borders. A 44x100 source with borders on all sides therefore takes 46x102 on its page.
struct TExpectedTile {
    TRect source;
    int pageWidth;
    int pageHeight;
    int borders;
};

// Short names keep the case table readable. The flags combine by OR, and the table writes 15 where
// all four sides have a border.
constexpr int L = TTile::eBorderLeft;
constexpr int R = TTile::eBorderRight;
constexpr int T = TTile::eBorderTop;
constexpr int B = TTile::eBorderBottom;

// A failed creation is reported here but does not stop the calling test, which still gets whatever
// graphics object came back. The rows are tightly packed, so the pitch is the width times the
// texel size.
std::unique_ptr<TSpriteGraphics> Make(TFakeRenderer& renderer, int width, int height,
                                      int bytesPerTexel = 4, bool own = false) {
    std::vector<uint8_t> pixels(size_t(width) * height * bytesPerTexel);
    std::unique_ptr<TSpriteGraphics> graphics;
    EXPECT_TRUE(renderer.CreateGraphics(graphics, pixels.data(), width, height, bytesPerTexel,
                                        width * bytesPerTexel, own));
    return graphics;
}

}  // namespace

// A shared page side of 256 decides the borders. A side of 256 leaves no room for any, 255 leaves
// one texel for the left or top border, and a shorter side gets both. A 257x1 picture thus becomes
// a 256x3 tile with borders above and below, and a 3x3 tile with all four.
TEST(TextureTilesTest, PicturesAreCutIntoTilesWithBorders) {
    struct Case {
        int width;
        int height;
        bool own;
        std::vector<TExpectedTile> tiles;
    } cases[] = {
        {256, 256, false, {{{0, 0, 256, 256}, 256, 256, 0}}},
        {300, 100, false, {{{0, 0, 256, 100}, 256, 102, T | B}, {{256, 0, 44, 100}, 46, 102, 15}}},
        {255, 255, false, {{{0, 0, 255, 255}, 256, 256, L | T}}},
        {1, 1, false, {{{0, 0, 1, 1}, 3, 3, 15}}},
        {257, 1, false, {{{0, 0, 256, 1}, 256, 3, T | B}, {{256, 0, 1, 1}, 3, 3, 15}}},
        {254, 256, false, {{{0, 0, 254, 256}, 256, 256, L | R}}},
        {512,
         300,
         true,
         {{{0, 0, 256, 256}, 256, 256, 0},
          {{256, 0, 256, 256}, 256, 256, 0},
          {{0, 256, 256, 44}, 256, 44, 0},
          {{256, 256, 256, 44}, 256, 44, 0}}},
        {5, 3, true, {{{0, 0, 5, 3}, 5, 3, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << (c.own ? " own" : ""));
        TFakeRenderer renderer;
        std::unique_ptr<TSpriteGraphics> graphics = Make(renderer, c.width, c.height, 4, c.own);
        // The size counts source texels without borders: 300x100 at 4 bytes gives 120000, although
        // its two tiles occupy more than that on their pages.
        EXPECT_EQ(graphics->Size(), int64_t(c.width) * c.height * 4);
        ASSERT_EQ(graphics->Tiles().size(), c.tiles.size());
        for (size_t i = 0; i < c.tiles.size(); ++i) {
            const TTile& tile = graphics->Tiles()[i];
            const TExpectedTile& expected = c.tiles[i];
            EXPECT_EQ((TRect{tile.srcX0, tile.srcY0, tile.SourceWidth(), tile.SourceHeight()}),
                      expected.source);
            EXPECT_EQ(tile.PageWidth(), expected.pageWidth);
            EXPECT_EQ(tile.PageHeight(), expected.pageHeight);
            EXPECT_EQ(tile.borders, expected.borders);
            const TTexturePage& page = renderer.GetTexturePage(tile.page);
            // An own page is exactly as large as its tile and has no borders. A 512x300 picture
            // still splits at 256, so it takes two pages of 256x256 and two of 256x44.
            if (c.own) {
                EXPECT_EQ(page.width, expected.pageWidth);
                EXPECT_EQ(page.height, expected.pageHeight);
            }
        }
        if (c.own) {
            EXPECT_EQ(renderer.PagesCreated(), int(c.tiles.size()));
        }
    }
}

// The 3-byte pictures a and b share page 0, and the 4-byte picture opens page 1. The own picture
// gets page 2 although page 0 has its texel size and room to spare.
TEST(TextureTilesTest, PagesAreSharedOnlyByTheirOwnTexelSize) {
    TFakeRenderer renderer;
    auto a = Make(renderer, 10, 10, 3);
    auto b = Make(renderer, 20, 20, 3);
    auto c = Make(renderer, 10, 10, 4);
    auto own = Make(renderer, 10, 10, 3, true);
    EXPECT_EQ(a->Tiles()[0].page, 0);
    EXPECT_EQ(b->Tiles()[0].page, 0);
    EXPECT_EQ(c->Tiles()[0].page, 1);
    EXPECT_EQ(own->Tiles()[0].page, 2);
    // Borders count as used: 10 and 20 texels grow to 12 and 22, which makes 144 + 484 = 628.
    EXPECT_EQ(renderer.GetTexturePage(0).usedArea, 12 * 12 + 22 * 22);
    EXPECT_EQ(renderer.GetTexturePage(1).bytesPerTexel, 4);
    // An own page is full: nothing else goes there.
    auto d = Make(renderer, 1, 1, 3);
    EXPECT_EQ(d->Tiles()[0].page, 0);
}

// Page numbers stored in tiles are indexes into the record list, so freeing page 0 must not move
// page 1, which b still uses. The record stays as a free one, and c takes it without the list
// growing beyond two.
TEST(TextureTilesTest, AnEmptiedPageLosesItsTextureAndItsRecordIsReused) {
    TFakeRenderer renderer;
    auto a = Make(renderer, 100, 100, 4);
    auto b = Make(renderer, 100, 100, 3);
    renderer.FreeGraphics(std::move(a));
    EXPECT_TRUE(renderer.GetTexturePage(0).IsFree());
    EXPECT_EQ(renderer.PagesDeleted(), 1);
    auto c = Make(renderer, 50, 50, 4);
    EXPECT_EQ(c->Tiles()[0].page, 0);
    EXPECT_EQ(renderer.GetTexturePageCount(), 2);
}

// Creation fails from the third page on. The first two tiles of a 600x300 picture are 256x256 and
// fill a page each, so the third tile needs the page that cannot be made, and the two finished
// pages have to be given back.
TEST(TextureTilesTest, FailedTilingLeavesNoTileBehind) {
    TFakeRenderer renderer;
    renderer.FailPagesFrom(3);
    std::vector<uint8_t> pixels(600 * 300 * 4);
    std::unique_ptr<TSpriteGraphics> graphics;
    EXPECT_FALSE(renderer.CreateGraphics(graphics, pixels.data(), 600, 300, 4, 600 * 4, false));
    // Failure still leaves a graphics object behind, but an empty one, so callers have to go by
    // the returned flag and not by the pointer.
    ASSERT_TRUE(graphics);
    EXPECT_TRUE(graphics->Tiles().empty());
    EXPECT_EQ(graphics->Size(), 0);
    // Two pages were made and none is alive, which shows that the finished tiles were undone.
    EXPECT_EQ(renderer.PagesCreated(), 2);
    EXPECT_EQ(renderer.LivePages(), 0);
    for (int i = 0; i < renderer.GetTexturePageCount(); ++i) {
        EXPECT_TRUE(renderer.GetTexturePage(i).IsFree());
    }
}

// Allocated graphics are not cut at 256: 1024x1024 stays one tile without borders on one page of
// that size. A failed attempt leaves a free record, which the next successful one takes.
TEST(TextureTilesTest, AllocatedGraphicsGetAPageOfTheirOwnOrFail) {
    TFakeRenderer renderer;
    renderer.FailPagesFrom(1);
    TSpriteGraphics failed(1024, 1024);
    EXPECT_FALSE(renderer.AllocateGraphics(1024, 1024, 4, failed));
    EXPECT_TRUE(failed.Tiles().empty());
    ASSERT_EQ(renderer.GetTexturePageCount(), 1);
    EXPECT_TRUE(renderer.GetTexturePage(0).IsFree());

    // Zero turns the failures off again.
    renderer.FailPagesFrom(0);
    TSpriteGraphics target(1024, 1024);
    ASSERT_TRUE(renderer.AllocateGraphics(1024, 1024, 4, target));
    ASSERT_EQ(target.Tiles().size(), 1u);
    const TTile& tile = target.Tiles()[0];
    EXPECT_EQ(tile.page, 0);
    EXPECT_EQ(tile.PageWidth(), 1024);
    EXPECT_EQ(tile.SourceHeight(), 1024);
    EXPECT_EQ(tile.borders, 0);
    EXPECT_EQ(target.Size(), 1024 * 1024 * 4);
    EXPECT_EQ(renderer.GetTexturePage(0).width, 1024.0f);
    // The page is full, so small pictures go elsewhere.
    auto small = Make(renderer, 4, 4, 4);
    EXPECT_EQ(small->Tiles()[0].page, 1);
}

// The constructor already places the first block, here 100x100 at the top left corner. The four
// blocks then fill the page exactly: 10000 + 15600 + 15600 + 24336 = 65536 = 256 * 256.
TEST(TexturePackerTest, BestFitPlacesBlocksInTheTightestRegion) {
    TTexturePacker packer(256, 256, 100, 100);
    // The right column and the bottom strip score alike; the column comes first.
    EXPECT_EQ(packer.Allocate(156, 100), (TPoint{100, 0}));
    // Nothing occupies the 256x156 strip below y = 100 at this point, yet the block is refused.
    // The free space is held as separate regions, here the 100x156 corner and the 156x156 rest of
    // the column, and a block has to fit within one.
    EXPECT_EQ(packer.Allocate(256, 156), std::nullopt);
    // The page's free bottom-left corner fits exactly and beats the column's rest.
    EXPECT_EQ(packer.Allocate(100, 156), (TPoint{0, 100}));
    EXPECT_EQ(packer.Allocate(156, 156), (TPoint{100, 100}));
    EXPECT_EQ(packer.Allocate(1, 1), std::nullopt);

    // A release names the block by its two corners, the second one exclusive, and not by its width
    // and height.
    packer.Release(100, 0, 256, 100);
    EXPECT_EQ(packer.Allocate(156, 100), (TPoint{100, 0}));
    // The blocks go in another order than they came, and the page counts as empty only after the
    // last one.
    packer.Release(0, 0, 100, 100);
    packer.Release(100, 0, 256, 100);
    packer.Release(0, 100, 100, 256);
    EXPECT_FALSE(packer.IsEmpty());
    packer.Release(100, 100, 256, 256);
    EXPECT_TRUE(packer.IsEmpty());
    // An emptied page must also lose its subdivision, or a block as large as the page would find
    // no region to fit in.
    for (const auto& child : packer.Root().children) EXPECT_FALSE(child);
}

// A full page answers from the sizes it refused, without searching again; a smaller block
// is still searched for, and a release opens the page to refused sizes again.
TEST(TexturePackerTest, ARefusedSizeStaysRefusedUntilABlockIsReleased) {
    // The first block leaves a column 56 wide and a strip 56 high. 100x100 fits neither, and
    // 120x100 is larger still, so the first refusal already answers it. 256x56 is lower than the
    // refused size and has to be searched for.
    TTexturePacker packer(256, 256, 200, 200);
    EXPECT_EQ(packer.Allocate(100, 100), std::nullopt);
    EXPECT_EQ(packer.Allocate(120, 100), std::nullopt);
    EXPECT_EQ(packer.Allocate(256, 56), (TPoint{0, 200}));
    EXPECT_EQ(packer.Allocate(100, 100), std::nullopt);
    packer.Release(0, 0, 200, 200);
    EXPECT_EQ(packer.Allocate(100, 100), (TPoint{0, 0}));
}

// A page remembers only a few refused sizes; asked for more sizes that do not fit, each of
// them narrower and higher than the one before, it still refuses every one of them, places
// the block that fits and, after a release, the sizes it refused.
TEST(TexturePackerTest, MoreRefusedSizesThanAPageKeepsAreStillAnsweredRight) {
    // The twelve sizes run from 150x60 to 62x148. Both sides always exceed the free 56, so none
    // fits, and since none contains another, no refusal answers for the next size. The second
    // round asks again after the early sizes may have been forgotten.
    TTexturePacker packer(256, 256, 200, 200);
    for (int round = 0; round < 2; ++round) {
        for (int i = 0; i < 12; ++i) {
            EXPECT_EQ(packer.Allocate(150 - i * 8, 60 + i * 8), std::nullopt) << i;
        }
    }
    EXPECT_EQ(packer.Allocate(56, 256), (TPoint{200, 0}));
    EXPECT_EQ(packer.Allocate(150, 60), std::nullopt);
    packer.Release(0, 0, 200, 200);
    // This is the last size of the series, refused twice before, and it fits where the 200x200
    // block was.
    EXPECT_EQ(packer.Allocate(62, 148), (TPoint{0, 0}));
}

namespace {

struct TLivePicture {
    std::unique_ptr<TSpriteGraphics> graphics;
    int bytesPerTexel;
    bool own;
};

// The page size and border flags a tile of that source size must get on a shared page.
std::pair<int, int> ExpectedSpan(int size, int leading, int trailing) {
    // With L and R as flags, 256 gives no border, 255 gives 256 with L, and 254 gives 256 with
    // both.
    if (size == 256) return {256, 0};
    if (size == 255) return {256, leading};
    return {size + 2, leading | trailing};
}

// The far edges are exclusive, so a tile ending at x = 100 and one starting there touch without
// overlapping.
bool Overlap(const TTile& a, const TTile& b) {
    return a.pageX0 < b.pageX1 && b.pageX0 < a.pageX1 && a.pageY0 < b.pageY1 && b.pageY0 < a.pageY1;
}

// A failed ASSERT leaves only this function, so the caller has to ask for fatal failures itself.
// The tile pointers collected by page are good just for this call, because the pictures may change
// at the next step.
void CheckInvariants(const TFakeRenderer& renderer, const std::vector<TLivePicture>& live) {
    std::map<int, std::vector<const TTile*>> byPage;
    std::map<int, bool> ownPage;
    for (const TLivePicture& picture : live) {
        int64_t area = 0;
        for (const TTile& tile : picture.graphics->Tiles()) {
            area += int64_t(tile.SourceWidth()) * tile.SourceHeight();
            ASSERT_GE(tile.page, 0);
            ASSERT_LT(tile.page, renderer.GetTexturePageCount());
            const TTexturePage& page = renderer.GetTexturePage(tile.page);
            ASSERT_FALSE(page.IsFree());
            EXPECT_EQ(page.bytesPerTexel, picture.bytesPerTexel);
            EXPECT_GE(tile.pageX0, 0);
            EXPECT_GE(tile.pageY0, 0);
            EXPECT_LE(tile.pageX1, int(page.width));
            EXPECT_LE(tile.pageY1, int(page.height));
            // Own pictures are left out because their tiles carry no borders at any size.
            if (!picture.own) {
                auto [w, across] = ExpectedSpan(tile.SourceWidth(), L, R);
                auto [h, down] = ExpectedSpan(tile.SourceHeight(), T, B);
                EXPECT_EQ(tile.PageWidth(), w);
                EXPECT_EQ(tile.PageHeight(), h);
                EXPECT_EQ(tile.borders, across | down);
            }
            byPage[tile.page].push_back(&tile);
            ownPage[tile.page] = picture.own;
        }
        // The source areas of the tiles must add up to the picture, which shows up a lost or
        // doubled tile.
        EXPECT_EQ(area, int64_t(picture.graphics->Width()) * picture.graphics->Height());
    }
    int used = 0;
    for (int i = 0; i < renderer.GetTexturePageCount(); ++i) {
        const TTexturePage& page = renderer.GetTexturePage(i);
        auto tiles = byPage.find(i);
        // Both directions matter: a live page without tiles would be a leak, and a free record
        // with tiles would leave a picture without its texture.
        ASSERT_EQ(!page.IsFree(), tiles != byPage.end()) << "page " << i;
        if (page.IsFree()) continue;
        ++used;
        int area = 0;
        for (size_t a = 0; a < tiles->second.size(); ++a) {
            area += tiles->second[a]->PageWidth() * tiles->second[a]->PageHeight();
            for (size_t b = a + 1; b < tiles->second.size(); ++b) {
                ASSERT_FALSE(Overlap(*tiles->second[a], *tiles->second[b])) << "page " << i;
            }
        }
        // The used area includes borders, so it is compared with the page sizes of the tiles and
        // not with their source sizes.
        EXPECT_EQ(page.usedArea, area) << "page " << i;
        if (ownPage[i]) {
            EXPECT_EQ(tiles->second.size(), 1u) << "own page " << i;
        }
    }
    EXPECT_EQ(renderer.LivePages(), used);
}

}  // namespace

// The fixed seed makes a failing step repeatable. Creation is slightly likelier than freeing, and
// the limit of 120 pictures forces frees once many are alive.
TEST(TextureTilesTest, RandomAllocationsAndFreesKeepThePagesConsistent) {
    TFakeRenderer renderer;
    std::mt19937 random(20240611);
    std::vector<TLivePicture> live;
    int peakPages = 0;
    for (int step = 0; step < 3000; ++step) {
        SCOPED_TRACE(step);
        const bool create = live.empty() || (live.size() < 120 && random() % 100 < 55);
        if (create) {
            // Mostly small pictures, some around the 255/256 edges, a few large ones.
            const int kind = int(random() % 10);
            // The kind is drawn once per picture, so both sides come from the same range. The
            // middle range runs from 253 to 258, which covers the border changes at 254, 255 and
            // 256 and second tiles of one or two texels.
            auto size = [&]() {
                if (kind < 6) return 1 + int(random() % 120);
                if (kind < 9) return 253 + int(random() % 6);
                return 1 + int(random() % 700);
            };
            const int width = size();
            const int height = size();
            const int bytesPerTexel = random() % 2 ? 3 : 4;
            const bool own = random() % 10 == 0;
            live.push_back({Make(renderer, width, height, bytesPerTexel, own), bytesPerTexel, own});
        } else {
            size_t index = random() % live.size();
            renderer.FreeGraphics(std::move(live[index].graphics));
            // The entry's graphics were moved out above, so the empty entry must go before the
            // invariants look at the list.
            live.erase(live.begin() + long(index));
        }
        CheckInvariants(renderer, live);
        if (testing::Test::HasFatalFailure()) return;
        peakPages = std::max(peakPages, renderer.LivePages());
        // Free records are reused before the list grows.
        ASSERT_EQ(renderer.GetTexturePageCount(), peakPages);
    }
    for (TLivePicture& picture : live) renderer.FreeGraphics(std::move(picture.graphics));
    EXPECT_EQ(renderer.LivePages(), 0);
    auto next = Make(renderer, 10, 10);
    EXPECT_EQ(next->Tiles()[0].page, 0);
}

// With no pages at all the ratio has to come out as 0 instead of dividing by zero.
TEST(TextureStatisticsTest, LinesSumTheUsedPages) {
    TFakeRenderer renderer;
    std::vector<std::string> lines;
    renderer.DumpTextureStatistics(lines);
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "Total Number Of Used Textures: 0 (Unused: 0)",
                         "Textures With 3 Byte/Texel: 0, Textures With 4 Byte/Texel: 0",
                         "Total Needed Texture Size: 0 KB", "Total Used Texture Size: 0 KB",
                         "Average Fill Ratio: 0 %"}));

    // The pages take 192 + 192 + 256 = 640 KB. With borders, the tiles are 256x256, 256x128 and
    // 64x64, or 192 + 96 + 16 = 304 KB. That is 47.5 percent, cut to 47; it is the ratio of the
    // sums, not the mean of the page ratios.
    auto full = Make(renderer, 256, 256, 3);
    auto freed = Make(renderer, 256, 256, 4);
    auto half = Make(renderer, 254, 126, 3);
    auto small = Make(renderer, 62, 62, 4);
    renderer.FreeGraphics(std::move(freed));
    lines.clear();
    renderer.DumpTextureStatistics(lines);
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "Total Number Of Used Textures: 3 (Unused: 1)",
                         "Textures With 3 Byte/Texel: 2, Textures With 4 Byte/Texel: 1",
                         "Total Needed Texture Size: 640 KB", "Total Used Texture Size: 304 KB",
                         "Average Fill Ratio: 47 %"}));
}

TEST(TextureStatisticsTest, DrawTexturePageFramesThePageAndDescribesIt) {
    TFakeRenderer renderer;
    auto freed = Make(renderer, 256, 256, 4);
    auto half = Make(renderer, 254, 126, 3);
    renderer.FreeGraphics(std::move(freed));

    std::string text = "Page: ";
    TPoint position{10, 20};
    // Below the list, a free record and past the end: all three are refused without drawing,
    // moving the position or adding to the text.
    for (int page : {-1, 0, 2}) {
        EXPECT_FALSE(renderer.DrawTexturePage(page, position, 0x00FF00, 0.5f, text)) << page;
    }
    EXPECT_TRUE(renderer.Calls().empty());
    EXPECT_EQ(position, (TPoint{10, 20}));

    ASSERT_TRUE(renderer.DrawTexturePage(1, position, 0x00FF00, 0.5f, text));
    // The frame lies one pixel outside the page on every side, hence 258 for a page of 256. The
    // position then moves down by the page height, from 20 to 276, ready for the next page.
    EXPECT_EQ(
        renderer.Calls(),
        (std::vector<std::string>{"FillRect (9,19,258,258) ff00 0.5",
                                  "DrawGraphics 1 tiles (0,0,256,256)->(10,20,256,256) 1 ffffff"}));
    EXPECT_EQ(position, (TPoint{10, 276}));
    EXPECT_EQ(text, "Page: Ratio: 50%, Memory Size: 96/192 KB, Byte/Texel: 3");
    // The page's tile stayed where it was.
    EXPECT_FALSE(renderer.GetTexturePage(1).IsFree());
    EXPECT_EQ(renderer.GetTexturePage(1).usedArea, 256 * 128);
}
