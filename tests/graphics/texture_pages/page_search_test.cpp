// The renderer keeps an index of its page list so that placing a tile skips the pages known
// to be full. Its placements must be exactly those of the plain walk from the front of the
// list, kept here as the oracle.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <random>
#include <vector>

#include "graphics/fake_renderer.h"
#include "graphics/render_printers.h"
#include "graphics/texture_pages/texture_packer.h"

namespace {

// Every tile asks every page in list order; a new page takes the first free record.
class TLinearPageList {
public:
    struct TPlace {
        int page;
        TPoint at;
    };

    TPlace Allocate(int width, int height, int bytesPerTexel, bool own) {
        for (size_t i = 0; i < m_pages.size() && !own; ++i) {
            TPage& page = m_pages[i];
            if (!page.packer || page.bytesPerTexel != bytesPerTexel)
                continue;
            if (std::optional<TPoint> room = page.packer->Allocate(width, height)) {
                return {int(i), *room};
            }
        }
        size_t index = 0;
        while (index < m_pages.size() && m_pages[index].packer) ++index;
        if (index == m_pages.size())
            m_pages.emplace_back();
        const int size = TGraphicsInterface::kPageSize;
        m_pages[index].packer = std::make_unique<TTexturePacker>(
            own ? width : size, own ? height : size, width, height);
        m_pages[index].bytesPerTexel = bytesPerTexel;
        return {int(index), {0, 0}};
    }

    void Free(const TTile& tile) {
        TPage& page = m_pages[tile.page];
        page.packer->Release(tile.pageX0, tile.pageY0, tile.pageX1, tile.pageY1);
        if (page.packer->IsEmpty())
            page.packer.reset();
    }

private:
    struct TPage {
        std::unique_ptr<TTexturePacker> packer;
        int bytesPerTexel = 0;
    };
    std::vector<TPage> m_pages;
};

struct TPicture {
    std::unique_ptr<TSpriteGraphics> graphics;
    int bytesPerTexel;
    bool own;
};

// Pictures of a few recurring sizes (as a game's animation frames are) and some odd ones,
// freed in a random order, so that pages fill, open up again and are made anew.
TEST(PageSearchTest, PlacementsMatchAWalkFromTheFrontOfThePageList) {
    TFakeRenderer renderer;
    TLinearPageList oracle;
    std::mt19937 random(7);
    std::vector<TPicture> live;
    const int kSizes[] = {30, 62, 100, 126, 254, 300};
    for (int step = 0; step < 6000; ++step) {
        SCOPED_TRACE(step);
        const bool create = live.empty() || (live.size() < 400 && random() % 100 < 60);
        if (!create) {
            const size_t index = random() % live.size();
            for (const TTile& tile : live[index].graphics->Tiles()) oracle.Free(tile);
            renderer.FreeGraphics(std::move(live[index].graphics));
            live.erase(live.begin() + long(index));
            continue;
        }
        const bool odd = random() % 4 == 0;
        const int width = odd ? 1 + int(random() % 300) : kSizes[random() % 6];
        const int height = odd ? 1 + int(random() % 300) : kSizes[random() % 6];
        const int bytesPerTexel = random() % 3 ? 4 : 3;
        const bool own = random() % 20 == 0;
        std::vector<uint8_t> pixels(size_t(width) * height * bytesPerTexel);
        std::unique_ptr<TSpriteGraphics> graphics;
        ASSERT_TRUE(renderer.CreateGraphics(graphics, pixels.data(), width, height, bytesPerTexel,
                                            width * bytesPerTexel, own));
        for (const TTile& tile : graphics->Tiles()) {
            TLinearPageList::TPlace expected =
                oracle.Allocate(tile.PageWidth(), tile.PageHeight(), bytesPerTexel, own);
            ASSERT_EQ(tile.page, expected.page);
            ASSERT_EQ((TPoint{tile.pageX0, tile.pageY0}), expected.at);
        }
        live.push_back({std::move(graphics), bytesPerTexel, own});
    }
    for (TPicture& picture : live) renderer.FreeGraphics(std::move(picture.graphics));
    EXPECT_EQ(renderer.LivePages(), 0);
}

// A failed tiling leaves its records free; the next pages take them, lowest first, before
// the list grows.
TEST(PageSearchTest, RecordsLeftByAFailedTilingAreTakenLowestFirst) {
    TFakeRenderer renderer;
    std::vector<uint8_t> pixels(768 * 300 * 4);
    std::unique_ptr<TSpriteGraphics> failed;
    renderer.FailPagesFrom(3);
    ASSERT_FALSE(renderer.CreateGraphics(failed, pixels.data(), 600, 300, 4, 600 * 4, false));
    const int records = renderer.GetTexturePageCount();
    ASSERT_EQ(records, 3);
    renderer.FailPagesFrom(0);
    // Three tiles that fill a page each.
    std::unique_ptr<TSpriteGraphics> wide;
    ASSERT_TRUE(renderer.CreateGraphics(wide, pixels.data(), 768, 256, 4, 768 * 4, false));
    ASSERT_EQ(wide->Tiles().size(), 3u);
    for (size_t i = 0; i < 3; ++i) EXPECT_EQ(wide->Tiles()[i].page, int(i));
    EXPECT_EQ(renderer.GetTexturePageCount(), records);
    renderer.FreeGraphics(std::move(wide));
}

}  // namespace
