/*
 * Tests the preload queue with real loader threads. Enqueue gives pictures found in the sprite
 * cache their graphics at once and queues the rest; a loader takes a queued picture, decodes it
 * and holds it as eLoadDecoded until the main thread's CreateLoadedGraphics turns its pixels into
 * graphics and makes it eLoadDone. Cancel, CancelList and EnsureLoaded step in at other points of
 * that path. The tests play the main thread, so decoded pictures wait for their calls to
 * CreateLoadedGraphics, and a picture that is lost shows as a hang.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "base/thread_start.h"
#include "graphics/picture_test_support.h"
#include "graphics/pictures/picture_io.h"
#include "graphics/preloader/preload_queue.h"
#include "support/captured_log.h"
#include "support/temp_directory.h"

namespace {

using PictureFixtures::Path;
using PictureFixtures::ReadBytes;

using TPictures = std::vector<std::unique_ptr<TPictureIO>>;

// Borrowed pointers: the list keeps ownership and has to outlive the queue's work on it.
std::vector<TPictureIO*> Pointers(const TPictures& pictures) {
    std::vector<TPictureIO*> pointers;
    for (const std::unique_ptr<TPictureIO>& picture : pictures) pointers.push_back(picture.get());
    return pointers;
}

// Done, or never queued since the cache served it.
bool AllDone(const TPictures& pictures) {
    for (const std::unique_ptr<TPictureIO>& picture : pictures) {
        const int state = picture->GetLoadState();
        const bool served = state == TPictureIO::eLoadIdle && picture->GetGraphics();
        // Done does not mean loaded: failed and withdrawn pictures end in this state too, without
        // graphics.
        if (state != TPictureIO::eLoadDone && !served) return false;
    }
    return true;
}

// Polls as the main loop does; the test's time limit catches a hang.
template <typename Condition>
void Await(Condition condition) {
    while (!condition()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

class PreloadQueueTest : public ::testing::Test {
protected:
    TPreloadQueue& Queue() { return *m_renderer->GetPreloadQueue(); }

    // The main thread's frames until every picture is done.
    void RunFramesUntilDone(const TPictures& pictures) {
        while (!AllDone(pictures)) {
            Queue().CreateLoadedGraphics();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }

    std::string Copy(const std::string& fixture, const std::string& name) {
        m_directory.Write(name, ReadBytes(Path(fixture)));
        return m_directory.File(name);
    }

    void Add(TPictures& pictures, const std::string& path) {
        pictures.push_back(std::make_unique<TPictureIO>(SpriteOf(path), false));
    }

    // A picture large enough that decoding it takes a while.
    std::string LargePicture() {
        const int width = 2000, height = 2000;
        TPictureIO picture;
        picture.SetPixels(std::make_unique<uint8_t[]>(size_t(width) * height * 3), width, height,
                          false, true, false);
        for (int y = 0; y < height; ++y) {
            uint8_t* row = picture.GetRow(y);
            for (int x = 0; x < width; ++x) {
                row = picture.WritePixel(row, uint8_t(x * y), uint8_t(x ^ y), uint8_t(x + y), 255);
            }
        }
        EXPECT_TRUE(picture.SavePNG(m_directory.File("large.png")));
        return m_directory.File("large.png");
    }

    TInstalledRenderer m_renderer;
    TTempDirectory m_directory;
};

// Many pictures, frames repeated inside one list, files that fail and withdrawals while
// the loaders run: every picture ends done, and the loaders are all free afterwards.
TEST_F(PreloadQueueTest, UnderLoadEveryPictureEndsDoneAndNoLoaderIsLost) {
    const char* fixtures[] = {"rgb8.png", "rgba8i.png", "palette8.png", "noise.gif",
                              "runs.gif", "rgb.pcx",    "grey16.png",   "interlaced10.gif"};
    std::vector<std::string> files;
    for (int i = 0; i < 24; ++i) {
        // Keeps the last three letters of the fixture as the extension, since the reader is chosen
        // by it: i = 5 turns rgb.pcx into frame5.pcx.
        files.push_back(Copy(fixtures[i % 8], "frame" + std::to_string(i) + "." +
                                                  std::string(fixtures[i % 8]).substr(
                                                      std::string(fixtures[i % 8]).size() - 3)));
    }
    // Sixty bytes of a real PNG: the name finds a reader, but the data breaks off.
    m_directory.Write("broken.png", ReadBytes(Path("rgb8.png")).substr(0, 60));
    TCapturedLog log(eLogError);
    TPictures pictures;
    for (int round = 0; round < 3; ++round) {
        // A round adds 26 pictures, 24 good and two failing, so each file is in the list of 78
        // three times.
        for (const std::string& file : files) Add(pictures, file);
        Add(pictures, m_directory.File("missing.png"));
        Add(pictures, m_directory.File("broken.png"));
    }
    Queue().Enqueue(Pointers(pictures));

    // Withdrawn at once, and a few more while the loaders are at work.
    Queue().Cancel(pictures[70].get());
    // Index 3 is frame3, 40 and 41 are frame14 and frame15, 77 is broken.png, and 70 above is
    // frame18. Each file has two more entries in other rounds, so the good ones are still loaded
    // for those.
    std::vector<TPictureIO*> withdrawn = {pictures[3].get(), pictures[40].get(),
                                          pictures[41].get(), pictures[77].get()};
    Queue().CreateLoadedGraphics();
    Queue().CancelList(withdrawn);
    RunFramesUntilDone(pictures);

    std::map<std::string, TSpriteGraphics*> graphicsOfFile;
    for (size_t i = 0; i < pictures.size(); ++i) {
        SCOPED_TRACE(pictures[i]->GetPath());
        TPictureIO& picture = *pictures[i];
        EXPECT_FALSE(picture.HasPixels());
        const bool failing = picture.GetPath().ends_with("missing.png") ||
                             picture.GetPath().ends_with("broken.png");
        if (failing) {
            EXPECT_EQ(picture.GetGraphics(), nullptr);
            continue;
        }
        if (!picture.GetGraphics()) {
            // A withdrawn picture may have been finished before its withdrawal, so missing
            // graphics are allowed at these indices, not required.
            EXPECT_TRUE(i == 3 || i == 40 || i == 41 || i == 70 || i == 77) << i;
            continue;
        }
        auto [known, added] = graphicsOfFile.try_emplace(picture.GetPath(), picture.GetGraphics());
        EXPECT_EQ(known->second, picture.GetGraphics()) << "one graphics per file";
    }
    EXPECT_EQ(m_renderer->GetSpriteCacheCount(), int(graphicsOfFile.size()));
    // The files that fail leave no line in the log captured at eLogError.
    EXPECT_TRUE(log.Lines().empty());

    // Released and queued again: the cache serves every picture that had graphics at once;
    // the others go to the loaders, which are all still there.
    for (const std::unique_ptr<TPictureIO>& picture : pictures) picture->ReleaseGraphics();
    Queue().Enqueue(Pointers(pictures));
    int queued = 0;
    for (const std::unique_ptr<TPictureIO>& picture : pictures) {
        if (picture->GetLoadState() == TPictureIO::eLoadIdle) {
            EXPECT_NE(picture->GetGraphics(), nullptr);
        } else {
            ++queued;
        }
    }
    EXPECT_GT(queued, 0);
    RunFramesUntilDone(pictures);
    for (const std::unique_ptr<TPictureIO>& picture : pictures) {
        const bool failing = picture->GetPath().ends_with("missing.png") ||
                             picture->GetPath().ends_with("broken.png");
        // Withdrawal does not last: the five pictures taken out before get graphics now unless
        // their file is bad.
        EXPECT_EQ(picture->GetGraphics() != nullptr, !failing) << picture->GetPath();
    }
}

// Rounds of queueing, frames, withdrawals at whatever point each picture has reached, and
// releases: no round leaves a picture or a loader behind.
TEST_F(PreloadQueueTest, WithdrawalsAtAnyPointLeaveNothingBehind) {
    std::vector<std::string> files;
    for (int i = 0; i < 10; ++i) {
        files.push_back(Copy(i % 2 ? "palette8.png" : "runs.gif",
                             "round" + std::to_string(i) + (i % 2 ? ".png" : ".gif")));
    }
    // A fixed seed gives the same choices in each run, while the timing of the loaders varies. It
    // lives outside the loop so that the rounds differ.
    uint32_t choice = 7;
    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE(round);
        TPictures pictures;
        // 7 and 10 share no divisor, so the 30 pictures use each of the ten files three times;
        // round shifts the start.
        for (int i = 0; i < 30; ++i) Add(pictures, files[(i * 7 + round) % files.size()]);
        Queue().Enqueue(Pointers(pictures));
        std::vector<TPictureIO*> withdrawn;
        for (int step = 0; step < 30; ++step) {
            // Unsigned overflow wraps, which the generator relies on. The upper half is used
            // because the low bits of such a generator repeat quickly.
            choice = choice * 1103515245 + 12345;
            TPictureIO* picture = pictures[(choice >> 16) % pictures.size()].get();
            // Ten cancels, ten entries for the later CancelList and ten frames, in turn. One
            // picture can be picked more than once, so withdrawing must cope with pictures already
            // withdrawn, done or listed twice.
            if (step % 3 == 0) {
                Queue().Cancel(picture);
            } else if (step % 3 == 1) {
                withdrawn.push_back(picture);
            } else {
                Queue().CreateLoadedGraphics();
            }
        }
        Queue().CancelList(withdrawn);
        RunFramesUntilDone(pictures);
        for (const std::unique_ptr<TPictureIO>& picture : pictures) {
            EXPECT_FALSE(picture->HasPixels());
            // The pictures give up their references before the cache gives up its own; with both
            // gone no page may be left.
            picture->ReleaseGraphics();
        }
        m_renderer->ClearSpriteCache();
        EXPECT_EQ(m_renderer->LivePages(), 0);
    }
}

TEST_F(PreloadQueueTest, ADecodingPictureIsWithdrawnOnceItsDecodeHasEnded) {
    const std::string large = LargePicture();
    TPictures pictures;
    Add(pictures, large);
    Queue().Enqueue(Pointers(pictures));
    // Waits until a loader has taken the picture, as cancelling a queued one would test another
    // path. At 2000 x 2000 pixels it is most likely still decoding.
    Await([&] { return pictures[0]->GetLoadState() != TPictureIO::eLoadQueued; });
    Queue().Cancel(pictures[0].get());
    // Done right after Cancel, without a frame between: Cancel returns only when the loader no
    // longer works on the picture.
    EXPECT_EQ(pictures[0]->GetLoadState(), TPictureIO::eLoadDone);
    EXPECT_FALSE(pictures[0]->HasPixels());
    EXPECT_EQ(pictures[0]->GetGraphics(), nullptr);
    Queue().CreateLoadedGraphics();
    EXPECT_EQ(pictures[0]->GetGraphics(), nullptr) << "never handed to the main thread";

    // Every loader is free for the next pictures.
    TPictures next;
    for (int i = 0; i < 6; ++i) Add(next, Copy("rgb8.png", "next" + std::to_string(i) + ".png"));
    Queue().Enqueue(Pointers(next));
    RunFramesUntilDone(next);
    for (const std::unique_ptr<TPictureIO>& picture : next) {
        EXPECT_NE(picture->GetGraphics(), nullptr);
    }
}

TEST_F(PreloadQueueTest, APictureNeededNowIsLoadedFirstAndTheOthersGetTheirGraphics) {
    TPictures pictures;
    for (int i = 0; i < 30; ++i) {
        Add(pictures, Copy(i % 2 ? "noise.gif" : "rgb8i.png", "f" + std::to_string(i) +
                                                               (i % 2 ? ".gif" : ".png")));
    }
    Queue().Enqueue(Pointers(pictures));
    // The last picture queued, so the loaders alone would come to it late; EnsureLoaded has to
    // bring it forward with no frame running.
    TPictureIO& last = *pictures.back();
    ASSERT_TRUE(last.EnsureLoaded(false));
    EXPECT_EQ(last.GetLoadState(), TPictureIO::eLoadDone);
    for (const std::unique_ptr<TPictureIO>& picture : pictures) {
        if (picture->GetLoadState() == TPictureIO::eLoadDone) {
            EXPECT_NE(picture->GetGraphics(), nullptr);
        }
    }
    // A picture that failed in a loader is done at once, without graphics.
    TPictures failing;
    Add(failing, m_directory.File("missing.png"));
    TCapturedLog log;
    Queue().Enqueue(Pointers(failing));
    EXPECT_FALSE(failing[0]->EnsureLoaded(false));
    EXPECT_TRUE(failing[0]->HasLoadFailed());
    // The frames finish the first list before its pictures are destroyed; without them, loaders
    // would go on holding decoded ones.
    RunFramesUntilDone(pictures);
}

// Each loader waits with the picture it decoded until a frame takes it. A picture needed
// meanwhile that no loader has taken is decoded at once, and the held ones wait for the
// frame as before.
TEST_F(PreloadQueueTest, APictureNeededWhileEveryLoaderIsHeldIsDecodedAtOnce) {
    TPictures held;
    // As many pictures as loaders, so once all are decoded no loader is left to take another.
    for (int i = 0; i < TPreloadQueue::kLoaderCount; ++i) {
        Add(held, Copy("rgb8.png", "held" + std::to_string(i) + ".png"));
    }
    Queue().Enqueue(Pointers(held));
    Await([&] {
        for (const std::unique_ptr<TPictureIO>& picture : held) {
            if (picture->GetLoadState() != TPictureIO::eLoadDecoded) return false;
        }
        return true;
    });
    TPictures needed;
    Add(needed, Copy("rgba8i.png", "needed.png"));
    Queue().Enqueue(Pointers(needed));
    ASSERT_EQ(needed[0]->GetLoadState(), TPictureIO::eLoadQueued);
    ASSERT_TRUE(needed[0]->EnsureLoaded(false));
    EXPECT_EQ(needed[0]->GetLoadState(), TPictureIO::eLoadDone);
    for (const std::unique_ptr<TPictureIO>& picture : held) {
        // EnsureLoaded must not act as a frame: the held pictures stay decoded and get no graphics
        // yet.
        EXPECT_EQ(picture->GetLoadState(), TPictureIO::eLoadDecoded);
    }
    RunFramesUntilDone(held);
}

TEST_F(PreloadQueueTest, PicturesInTheCacheAreNotQueued) {
    TPictureIO cached(SpriteOf(Copy("rgb8.png", "cached.png"), eTransparencyNone), false);
    ASSERT_TRUE(cached.EnsureLoaded(false));
    TPictures pictures;
    for (int i = 0; i < 3; ++i) {
        // The given mode completes the key without opening the file; an undefined one would be
        // known only from the file.
        pictures.push_back(std::make_unique<TPictureIO>(
            SpriteOf(m_directory.File("cached.png"), eTransparencyNone), false));
    }
    Queue().Enqueue(Pointers(pictures));
    for (const std::unique_ptr<TPictureIO>& picture : pictures) {
        EXPECT_EQ(picture->GetLoadState(), TPictureIO::eLoadIdle);
        EXPECT_EQ(picture->GetGraphics(), cached.GetGraphics());
    }
}

// Owns its renderer, as the test has to delete it while the loaders wait. Of the five pictures
// three are held and two stay queued.
TEST(PreloadQueueShutdownTest, DeletingTheRendererEndsLoadersThatWait) {
    TTempDirectory directory;
    directory.Write("a.png", ReadBytes(Path("rgb8.png")));
    auto renderer = std::make_unique<TFakeRenderer>();
    TPictures pictures;
    for (int i = 0; i < 5; ++i) {
        pictures.push_back(std::make_unique<TPictureIO>(SpriteOf(directory.File("a.png")), false));
    }
    renderer->GetPreloadQueue()->Enqueue(Pointers(pictures));
    // Three loaders each hold a decoded picture and wait for the main thread.
    Await([&] {
        int decoded = 0;
        for (const std::unique_ptr<TPictureIO>& picture : pictures) {
            decoded += picture->GetLoadState() == TPictureIO::eLoadDecoded;
        }
        return decoded == 3;
    });
    // No frame has run, so the destructor must wake the waiting loaders itself, or joining them
    // would never end.
    renderer.reset();
    for (const std::unique_ptr<TPictureIO>& picture : pictures) {
        // Holds for the three decoded pictures, whose pixels are freed, and for the two that no
        // loader took.
        EXPECT_EQ(picture->GetLoadState(), TPictureIO::eLoadDone);
        EXPECT_FALSE(picture->HasPixels());
    }
}

// Each loader thread runs the thread-start preparation (the crash writer's alternate signal
// stack) before its first picture.
std::mutex g_preparedLock;
std::set<std::thread::id> g_preparedThreads;

TEST(PreloadQueueThreadTest, EveryLoaderThreadRunsTheThreadStartHook) {
    // Set before the queue exists, because its threads run the hook as they start.
    ThreadStart::SetHook([] {
        std::lock_guard<std::mutex> lock(g_preparedLock);
        g_preparedThreads.insert(std::this_thread::get_id());
    });
    // The queue joins its threads when it ends, so each has run the hook by then.
    std::make_unique<TPreloadQueue>().reset();
    ThreadStart::SetHook(nullptr);
    // The threads are joined, so the set can be read without the lock.
    EXPECT_EQ(g_preparedThreads.size(), size_t(TPreloadQueue::kLoaderCount));
    EXPECT_EQ(g_preparedThreads.count(std::this_thread::get_id()), 0u);
}

}  // namespace
