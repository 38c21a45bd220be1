#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <future>
#include <new>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "base/thread_start.h"
#include "support/log_capture.h"

namespace {

using namespace std::chrono_literals;

std::thread::id g_hookThread;
void RecordHookThread() { g_hookThread = std::this_thread::get_id(); }

TEST(RunBesideTest, BothSidesRunAtOnceAndTheBackgroundOnAPreparedThreadOfItsOwn) {
    ThreadStart::SetHook(&RecordHookThread);
    std::promise<void> foregroundStarted;
    bool backgroundSawForeground = false;
    std::thread::id backgroundThread;
    const bool ran = ThreadStart::RunBeside(
        [&] {
            backgroundThread = std::this_thread::get_id();
            backgroundSawForeground =
                foregroundStarted.get_future().wait_for(10s) == std::future_status::ready;
        },
        [&] { foregroundStarted.set_value(); });
    ThreadStart::SetHook(nullptr);
    EXPECT_TRUE(ran);
    EXPECT_TRUE(backgroundSawForeground);
    EXPECT_NE(backgroundThread, std::this_thread::get_id());
    EXPECT_EQ(g_hookThread, backgroundThread);
}

// Whichever side fails, the other ends before the call returns, so nothing the two share is
// gone while the thread still uses it; the exception is a failure with its line in the log.
TEST(RunBesideTest, AnExceptionOfEitherSideIsAFailureOnceTheOtherSideHasEnded) {
    struct TCase {
        bool backgroundThrows;
        bool foregroundThrows;
        std::vector<std::string> lines;
    };
    const TCase cases[] = {
        {true, false, {"Error: The background work ended early: background"}},
        {false, true, {"Error: The foreground work ended early: foreground"}},
        {true, true,
         {"Error: The background work ended early: background",
          "Error: The foreground work ended early: foreground"}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.lines.back());
        TLogCapture log;
        std::atomic<bool> backgroundEnded = false;
        bool foregroundEnded = false;
        const bool ran = ThreadStart::RunBeside(
            [&] {
                std::this_thread::sleep_for(20ms);
                backgroundEnded = true;
                if (c.backgroundThrows) throw std::runtime_error("background");
            },
            [&] {
                foregroundEnded = true;
                if (c.foregroundThrows) throw std::runtime_error("foreground");
            });
        EXPECT_FALSE(ran);
        EXPECT_TRUE(backgroundEnded);
        EXPECT_TRUE(foregroundEnded);
        std::vector<std::string> lines = log.Lines();
        std::sort(lines.begin(), lines.end());
        EXPECT_EQ(lines, c.lines);
    }
}

TEST(RunBesideTest, AFailedAllocationOnTheThreadIsAFailureToo) {
    TLogCapture log;
    const bool ran = ThreadStart::RunBeside([] { throw std::bad_alloc(); }, [] {});
    EXPECT_FALSE(ran);
    EXPECT_EQ(log.Lines(),
              std::vector<std::string>{"Error: The background work ended early: std::bad_alloc"});
}

// The caller goes on while the work runs, and waits for it only when it asks: the work here
// can end only once the caller, after the start, lets it.
TEST(BackgroundWorkTest, TheWorkRunsOnAPreparedThreadWhileTheCallerGoesOn) {
    ThreadStart::SetHook(&RecordHookThread);
    std::promise<void> callerWentOn;
    bool workSawCaller = false;
    std::thread::id workThread;
    ThreadStart::TBackgroundWork work([&, wentOn = callerWentOn.get_future().share()] {
        workThread = std::this_thread::get_id();
        workSawCaller = wentOn.wait_for(10s) == std::future_status::ready;
    });
    callerWentOn.set_value();
    EXPECT_TRUE(work.Wait());
    ThreadStart::SetHook(nullptr);
    EXPECT_TRUE(workSawCaller);
    EXPECT_NE(workThread, std::this_thread::get_id());
    EXPECT_EQ(g_hookThread, workThread);
    EXPECT_TRUE(work.Wait());
}

TEST(BackgroundWorkTest, AnExceptionIsAFailureInTheLog) {
    TLogCapture log;
    ThreadStart::TBackgroundWork work([] { throw std::bad_alloc(); });
    EXPECT_FALSE(work.Wait());
    EXPECT_EQ(log.Lines(),
              std::vector<std::string>{"Error: The background work ended early: std::bad_alloc"});
}

// Nothing the work uses may go while it still runs: what is left unasked is waited for.
TEST(BackgroundWorkTest, TheEndOfTheWorkIsWaitedForWhenNobodyAsked) {
    std::atomic<bool> ended = false;
    {
        ThreadStart::TBackgroundWork work([&] {
            std::this_thread::sleep_for(50ms);
            ended = true;
        });
    }
    EXPECT_TRUE(ended);
}

}  // namespace
