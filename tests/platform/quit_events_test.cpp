#include <signal.h>

#include <cstdlib>

#include <gtest/gtest.h>

#include "base/quit_request.h"
#include "platform/quit_events.h"

namespace {

// In a process of its own, as the request stays raised: each signal raises it and leaves
// the process running, for its loops to end on the request.
void SignalRaises(int number) {
    QuitEvents::CatchEndSignals();
    const bool before = QuitRequest::IsRaised();
    raise(number);
    std::_Exit(!before && QuitRequest::IsRaised() ? 0 : 1);
}

TEST(QuitEventsTest, SigtermAndSigintRaiseTheQuitRequest) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(SignalRaises(SIGTERM), testing::ExitedWithCode(0), "");
    EXPECT_EXIT(SignalRaises(SIGINT), testing::ExitedWithCode(0), "");
}

}  // namespace
