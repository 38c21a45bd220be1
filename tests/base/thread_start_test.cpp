#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <stdexcept>
#include <thread>

#include "base/thread_start.h"

namespace {

using namespace std::chrono_literals;

std::thread::id g_hookThread;
void RecordHookThread() { g_hookThread = std::this_thread::get_id(); }

TEST(RunBesideTest, BothSidesRunAtOnceAndTheBackgroundOnAPreparedThreadOfItsOwn) {
    ThreadStart::SetHook(&RecordHookThread);
    std::promise<void> foregroundStarted;
    bool backgroundSawForeground = false;
    std::thread::id backgroundThread;
    ThreadStart::RunBeside(
        [&] {
            backgroundThread = std::this_thread::get_id();
            backgroundSawForeground =
                foregroundStarted.get_future().wait_for(10s) == std::future_status::ready;
        },
        [&] { foregroundStarted.set_value(); });
    ThreadStart::SetHook(nullptr);
    EXPECT_TRUE(backgroundSawForeground);
    EXPECT_NE(backgroundThread, std::this_thread::get_id());
    EXPECT_EQ(g_hookThread, backgroundThread);
}

// Whichever side fails, the other ends before the exception comes out, so nothing the two
// share is gone while the thread still uses it.
TEST(RunBesideTest, AnExceptionComesOutOnceTheOtherSideHasEnded) {
    struct TCase {
        bool backgroundThrows;
        bool foregroundThrows;
        const char* expected;
    };
    for (const TCase& c : {TCase{true, false, "background"}, TCase{false, true, "foreground"},
                           TCase{true, true, "background"}}) {
        bool backgroundEnded = false;
        bool foregroundEnded = false;
        try {
            ThreadStart::RunBeside(
                [&] {
                    std::this_thread::sleep_for(20ms);
                    backgroundEnded = true;
                    if (c.backgroundThrows) throw std::runtime_error("background");
                },
                [&] {
                    foregroundEnded = true;
                    if (c.foregroundThrows) throw std::runtime_error("foreground");
                });
            ADD_FAILURE() << "no exception";
        } catch (const std::runtime_error& error) {
            EXPECT_STREQ(error.what(), c.expected);
        }
        EXPECT_TRUE(backgroundEnded) << c.expected;
        EXPECT_TRUE(foregroundEnded) << c.expected;
    }
}

}  // namespace
