/*
 * Runs a stop watch against a manual clock, so that elapsed times are exact numbers. The fixture
 * sets the clock to 1,000,000 ms and installs it before each test, and takes it out again
 * afterwards; a test then moves the clock by hand and reads the watch.
 */
#include "model/core/stop_watch.h"

#include <gtest/gtest.h>

namespace {

class StopWatchTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_clock.Advance(1'000'000);
        TClock::Install(&m_clock);
    }
    void TearDown() override { TClock::Install(nullptr); }

    TManualClock m_clock;
};

}  // namespace

TEST_F(StopWatchTest, RunsFromConstructionAndRestart) {
    TStopWatch watch;
    EXPECT_EQ(watch.GetElapsed(), 0);
    m_clock.Advance(250);
    EXPECT_EQ(watch.GetElapsed(), 250);
    // Restart returns the new start as clock time, 1,000,000 + 250, not the 250 ms that had
    // passed.
    EXPECT_EQ(watch.Restart(), 1'000'250);
    EXPECT_EQ(watch.GetElapsed(), 0);
}

TEST_F(StopWatchTest, ShiftingTheStartMovesTheElapsedTime) {
    for (int shift : {500, -500}) {
        TStopWatch watch;
        m_clock.Advance(2000);
        watch.ShiftStart(shift);
        EXPECT_EQ(watch.GetElapsed(), 2000 - shift);
    }
}

TEST_F(StopWatchTest, StartAndNowAreTruncatedSeparately) {
    m_clock.AdvanceMicroseconds(900);  // start at 1,000,000.9 ms: counts as 1,000,000
    TStopWatch watch;
    m_clock.AdvanceMicroseconds(200);  // now 1,000,001.1 ms: counts as 1,000,001
    EXPECT_EQ(watch.GetElapsed(), 1);
    m_clock.AdvanceMicroseconds(800);
    EXPECT_EQ(watch.GetElapsed(), 1);
}

TEST_F(StopWatchTest, ElapsedTimeIsComputedInThirtyTwoBits) {
    TManualClock late;
    late.Advance(0xFFFFFFF0);
    TClock::Install(&late);
    TStopWatch watch;
    late.Advance(0x20);  // past 2^32 ms
    EXPECT_EQ(watch.GetElapsed(), 32);
    late.Advance(0x7FFFFFFFLL);
    // 0x20 + 0x7FFFFFFF is 0x8000001F, beyond the range of int32_t, so it reads as -2,147,483,617.
    EXPECT_EQ(watch.GetElapsed(), static_cast<int32_t>(0x8000001FU));
}
