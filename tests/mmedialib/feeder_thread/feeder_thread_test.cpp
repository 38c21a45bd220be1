#include <stdlib.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "base/thread_start.h"
#include "mmedialib/sound_openal/sound_openal.h"

namespace {

using namespace std::chrono_literals;

std::atomic<int> g_prepared{0};
std::atomic<bool> g_preparedElsewhere{false};
std::thread::id g_testThread;

void RecordPreparation() {
    if (std::this_thread::get_id() != g_testThread) g_preparedElsewhere = true;
    ++g_prepared;
}

// The feeder runs the thread preparation that gives every thread of the player the
// alternate signal stack on which a fault writes its crash report. The library's device
// that plays into nothing, set before the library starts, gives the sound system a feeder.
TEST(FeederThreadTest, TheFeederThreadIsPreparedAsEveryThreadOfThePlayer) {
    setenv("ALSOFT_DRIVERS", "null", 1);
    g_testThread = std::this_thread::get_id();
    ThreadStart::SetHook(&RecordPreparation);
    {
        TSoundOpenAL sound;
        const auto end = std::chrono::steady_clock::now() + 10s;
        while (g_prepared == 0 && std::chrono::steady_clock::now() < end) {
            std::this_thread::sleep_for(1ms);
        }
    }
    ThreadStart::SetHook(nullptr);
    EXPECT_EQ(g_prepared, 1) << "no thread, or more than the feeder, was started";
    EXPECT_TRUE(g_preparedElsewhere);
}

}  // namespace
