#include <signal.h>

#include <cstdlib>

#include <gtest/gtest.h>

#include "base/quit_request.h"
#include "platform/quit_events.h"

namespace {

bool TakesDefaultAction(int number) {
    struct sigaction action = {};
    sigaction(number, nullptr, &action);
    return action.sa_handler == SIG_DFL;
}

// In a process of its own, as the request stays raised: the first signal raises it and
// leaves the process running, for its loops to end on the request; from then on both end
// signals take their default action.
void FirstSignalRaises(int number) {
    QuitEvents::CatchEndSignals();
    const bool before = QuitRequest::IsRaised();
    const bool caught = !TakesDefaultAction(SIGTERM) && !TakesDefaultAction(SIGINT);
    raise(number);
    std::_Exit(!before && caught && QuitRequest::IsRaised() && TakesDefaultAction(SIGTERM) &&
                       TakesDefaultAction(SIGINT)
                   ? 0
                   : 1);
}

void SecondSignalEnds(int first, int second) {
    QuitEvents::CatchEndSignals();
    raise(first);
    raise(second);
    std::_Exit(1);
}

TEST(QuitEventsTest, TheFirstEndSignalRaisesTheQuitRequestAndTheSecondEndsTheProcess) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    for (int first : {SIGTERM, SIGINT}) {
        EXPECT_EXIT(FirstSignalRaises(first), testing::ExitedWithCode(0), "") << first;
        for (int second : {SIGTERM, SIGINT}) {
            EXPECT_EXIT(SecondSignalEnds(first, second), testing::KilledBySignal(second), "")
                << first << " then " << second;
        }
    }
}

}  // namespace
