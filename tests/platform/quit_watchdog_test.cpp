#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include <gtest/gtest.h>

#include "base/quit_request.h"
#include "platform/quit_watchdog.h"

namespace {

using std::chrono::milliseconds;

[[noreturn]] void StallForEver() {
    for (;;) pause();
}

// In a process of its own, as the request stays raised: a process that does not end after
// the request, raised before or after the watchdog started, is ended with a quit's exit
// code.
TEST(QuitWatchdogTest, AProcessThatDoesNotFollowTheRequestIsEndedAsAQuitEnds) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            if (!QuitWatchdog::Start()) std::_Exit(2);
            QuitRequest::Raise();
            StallForEver();
        },
        testing::ExitedWithCode(0), "");
    EXPECT_EXIT(
        {
            QuitRequest::Raise();
            if (!QuitWatchdog::Start()) std::_Exit(2);
            StallForEver();
        },
        testing::ExitedWithCode(0), "");
}

// A shutdown that has begun is the program's own work: it may take longer than the quit's
// grace and still end by itself.
TEST(QuitWatchdogTest, AShutdownThatTakesLongerThanTheQuitsGraceEndsByItself) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            if (!QuitWatchdog::Start()) std::_Exit(2);
            QuitRequest::Raise();
            QuitWatchdog::ShutdownBegins();
            std::this_thread::sleep_for(milliseconds(QuitWatchdog::kQuitGraceMs + 1000));
            std::_Exit(5);
        },
        testing::ExitedWithCode(5), "");
}

// Without a request the watchdog never ends the process.
TEST(QuitWatchdogTest, WithoutARequestTheProcessEndsByItself) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            if (!QuitWatchdog::Start()) std::_Exit(2);
            std::this_thread::sleep_for(milliseconds(QuitWatchdog::kQuitGraceMs + 1000));
            std::_Exit(5);
        },
        testing::ExitedWithCode(5), "");
}

}  // namespace
