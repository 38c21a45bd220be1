/*
 * Checks a cache that keeps sprite graphics by key after the last picture using them has gone,
 * with a fake renderer in place of OpenGL. Reference counts drive the behaviour: an entry held by
 * the cache alone is idle and may be trimmed, while one that a test also holds counts as used and
 * stays. Sizes are set by hand, so limits of many megabytes can be tested without allocating
 * pixels.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "graphics/fake_renderer.h"
#include "graphics/sprite_cache/sprite_cache.h"
#include "support/captured_log.h"

namespace {

constexpr int64_t kMiB = 1 << 20;

class SpriteCacheTest : public ::testing::Test {
protected:
    // Runs before the members are destroyed, so the cached graphics go back to a renderer that
    // still exists.
    ~SpriteCacheTest() override { m_cache.Clear(); }

    // Graphics of the given size held by this test (count 1) until Drop.
    TSpriteGraphicsRef Make(int64_t bytes) {
        // The 16 x 16 dimensions do not matter; the cache's sums use the size set here.
        auto graphics = std::make_unique<TSpriteGraphics>(16, 16);
        graphics->SetSize(bytes);
        return TSpriteGraphicsRef(m_renderer, std::move(graphics));
    }
    // Graphics that only the cache holds afterwards.
    void AddIdle(const std::string& key, int64_t bytes) {
        // This reference ends with the function, leaving the cache's own as the last one, which
        // makes the entry idle.
        TSpriteGraphicsRef graphics = Make(bytes);
        m_cache.Add(key, graphics);
    }
    std::vector<std::string> Keys() {
        std::vector<std::string> lines;
        m_cache.Dump(lines);
        return lines;
    }

    // Declared before the cache so that it is destroyed after it.
    TFakeRenderer m_renderer;
    TSpriteCache m_cache;
};

// The default limit is 40 MiB and the target 90% of it, 36. Idle bytes alone are measured: with A
// held, B, C and D make 45, so B goes and the remaining 30 is below the target.
TEST_F(SpriteCacheTest, TrimDropsTheOldestIdleEntriesDownToTheTarget) {
    struct Case {
        int idle;
        int usedFirst;  // how many of the oldest are held by a picture
        std::vector<std::string> kept;
        bool trimmed;
    } cases[] = {
        {2, 0, {"B", "A"}, false},             // 30 MiB: within the limit
        {3, 0, {"C", "B"}, true},              // 45: A goes, 30 is not above the target
        {4, 0, {"D", "C"}, true},              // 60: A and B go
        {4, 1, {"D", "C", "A"}, true},         // A is used: B and C go
        {4, 4, {"D", "C", "B", "A"}, false},   // all used: nothing idle
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.idle << " entries, " << c.usedFirst << " used");
        std::vector<TSpriteGraphicsRef> users;
        const char* names[] = {"A", "B", "C", "D"};
        for (int i = 0; i < c.idle; ++i) {
            TSpriteGraphicsRef graphics = Make(15 * kMiB);
            m_cache.Add(names[i], graphics);
            // Moving the reference out of the loop keeps the entry used during Trim; the others
            // become idle when the iteration ends.
            if (i < c.usedFirst) users.push_back(std::move(graphics));
        }
        const int before = m_renderer.PagesCreated();
        EXPECT_EQ(m_cache.Trim(), c.trimmed);
        std::vector<std::string> kept;
        // Asks in a fixed order, so kept lists which entries survived, not how the cache orders
        // them. Looking them up after Trim cannot affect what was dropped.
        for (const char* name : {"D", "C", "B", "A"}) {
            if (m_cache.Find(name)) kept.push_back(name);
        }
        EXPECT_EQ(kept, c.kept);
        // The total includes used entries, unlike the amount Trim measures: four held entries give
        // 60 MiB and are still not trimmed.
        EXPECT_EQ(m_cache.GetTotalBytes(), int64_t(c.kept.size()) * 15 * kMiB);
        EXPECT_EQ(m_renderer.PagesCreated(), before);
        users.clear();
        m_cache.Clear();
    }
}

TEST_F(SpriteCacheTest, TheCacheHoldsOneReferenceOfItsOwn) {
    TSpriteGraphicsRef first = Make(100);
    TSpriteGraphicsRef second = Make(200);
    m_cache.Add("picture.png-0-0-0-0", first);
    EXPECT_EQ(first->GetRefCount(), 2);
    // The key is taken, so the first graphics stay and the total remains 100.
    m_cache.Add("picture.png-0-0-0-0", second);
    EXPECT_EQ(second->GetRefCount(), 1) << "a present key takes no reference";
    EXPECT_EQ(m_cache.GetTotalBytes(), 100);

    TSpriteGraphicsRef found = m_cache.Find("PICTURE.PNG-0-0-0-0");
    EXPECT_EQ(found.Get(), first.Get()) << "keys differing in case are one entry";
    EXPECT_EQ(first->GetRefCount(), 3);
    // Gives back the reference from Find, so that after Remove the count of 1 is the test's own.
    found.Reset();

    // Removed while a picture holds them: the graphics live on with the picture.
    EXPECT_TRUE(m_cache.Remove("Picture.png-0-0-0-0"));
    EXPECT_FALSE(m_cache.Remove("picture.png-0-0-0-0"));
    EXPECT_EQ(first->GetRefCount(), 1);
    EXPECT_EQ(m_cache.GetCount(), 0);
    EXPECT_EQ(m_cache.GetTotalBytes(), 0);
}

TEST_F(SpriteCacheTest, GraphicsAreFreedOnceWhenTheLastReferenceGoes) {
    TSpriteGraphicsRef graphics;
    {
        std::unique_ptr<TSpriteGraphics> made;
        std::vector<uint8_t> pixels(8 * 8 * 3);
        // Goes through the renderer, unlike Make, so that a page exists for LivePages to count.
        // The row length is 8 * 3 = 24 bytes.
        ASSERT_TRUE(m_renderer.CreateGraphics(made, pixels.data(), 8, 8, 3, 24, false));
        graphics = TSpriteGraphicsRef(m_renderer, std::move(made));
    }
    m_cache.Add("a", graphics);
    graphics.Reset();
    EXPECT_EQ(m_renderer.LivePages(), 1) << "idle in the cache";
    m_cache.Clear();
    EXPECT_EQ(m_renderer.LivePages(), 0);
}

TEST_F(SpriteCacheTest, AnEntryWithoutGraphicsIsDroppedWithAWarning) {
    m_cache.Add("empty", TSpriteGraphicsRef());
    // 50 MiB exceeds the limit, so Trim has work to do. It meets the older, empty entry first,
    // then drops this one too, as it is above the target by itself.
    AddIdle("big", 50 * kMiB);
    TCapturedLog log;
    EXPECT_TRUE(m_cache.Trim());
    EXPECT_EQ(m_cache.GetCount(), 0);
    EXPECT_EQ(log.Lines(), std::vector<std::string>{"Warning: Cache contains empty entry!"});
}

TEST_F(SpriteCacheTest, SetSizeClampsAndKeepsTheTargetAtNinetyPercent) {
    struct Case {
        int megabytes;
        int64_t limit;
        int64_t target;
        const char* warning;
    } cases[] = {
        {10, 20, 18, "Warning: Invalid cache size. Cache size set to minimum size of 20 MB."},
        {600, 500, 450, "Warning: Invalid cache size. Cache size set to maximum size of 500 MB."},
        {100, 100, 90, nullptr},
        {25, 25, 22, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.megabytes);
        // A fresh capture for each case, so it holds just the lines logged by this SetSize call.
        TCapturedLog log;
        m_cache.SetSize(c.megabytes);
        EXPECT_EQ(m_cache.GetLimitBytes(), c.limit * kMiB);
        EXPECT_EQ(m_cache.GetTargetBytes(), c.target * kMiB);
        EXPECT_EQ(log.Lines(), c.warning ? std::vector<std::string>{c.warning}
                                         : std::vector<std::string>{});
    }
}

TEST_F(SpriteCacheTest, DumpListsIdleAndUsedEntriesNewestFirst) {
    AddIdle("old.png-0-0-0-0", 4096);
    // Held until the end of the test, which puts the entry in the used section.
    TSpriteGraphicsRef used = Make(10 * 1024);
    m_cache.Add("used.png-0-1-255-0", used);
    AddIdle("new.png-0-0-0-0", 2048);
    // The sums cover idle entries alone: 2 + 4 = 6 KB used, and 40960 - 6 = 40954 KB free of the
    // default limit. The 10 KB entry in use is not counted.
    EXPECT_EQ(Keys(), (std::vector<std::string>{
                          "Total number of sprites in cache: 3",
                          "",
                          "Sprites which are not used anymore but still in cache:",
                          "Used: 6 KB, Free: 40954 KB",
                          "new.png-0-0-0-0 (2 KB)",
                          "old.png-0-0-0-0 (4 KB)",
                          "",
                          "Sprites which are currently used:",
                          "used.png-0-1-255-0 (10 KB)",
                      }));
}

}  // namespace
