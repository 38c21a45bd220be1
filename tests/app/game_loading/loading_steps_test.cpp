#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <future>
#include <optional>
#include <stdexcept>
#include <thread>
#include <vector>

#include "app/game_loading/loading_steps.h"
#include "base/quit_request.h"

namespace {

using namespace std::chrono_literals;

// Reports the given number of steps as the database reader does, each after the pause,
// then returns the result.
struct TStepReport {
    int count;
    bool result;
    std::chrono::milliseconds pause{0};
    bool operator()(TSignalSlot& steps) const {
        for (int step = 1; step <= count; ++step) {
            std::this_thread::sleep_for(pause);
            TSignalMessage message;
            message.type = eSignalLoadProgress;
            message.value1 = step;
            message.value2 = count;
            TSignalMessage reply;
            steps.OnSignal(message, reply);
        }
        return result;
    }
};

// The steps it was given, and on which thread.
class TStepRecorder : public TSignalSlot {
public:
    void OnSignal(const TSignalMessage& message, TSignalMessage& reply) override {
        reply.type = 0;
        if (m_waitBeforeFirst && steps.empty()) m_waitBeforeFirst->wait_for(10s);
        steps.push_back(message.value1);
        threads.push_back(std::this_thread::get_id());
        if (m_throwAt > 0 && message.value1 >= m_throwAt) {
            throw std::runtime_error("drawing failed");
        }
    }
    void WaitBeforeFirst(std::shared_future<void> until) { m_waitBeforeFirst = until; }
    // Throws at the first step it gets from this one on.
    void ThrowAt(int step) { m_throwAt = step; }

    std::vector<int> steps;
    std::vector<std::thread::id> threads;

private:
    std::optional<std::shared_future<void>> m_waitBeforeFirst;
    int m_throwAt = 0;
};

// The steps a receiver got: in the order of the read, none twice, the last one reported
// among them.
void ExpectInOrderEndingWith(const std::vector<int>& steps, int last) {
    ASSERT_FALSE(steps.empty());
    EXPECT_TRUE(std::is_sorted(steps.begin(), steps.end(), std::less_equal<int>()));
    EXPECT_EQ(steps.back(), last);
}

TEST(LoadingStepsTest, StepsReachTheReceiverInOrderOnTheCallingThreadTheLastOneAlways) {
    for (bool result : {true, false}) {
        TStepRecorder receiver;
        EXPECT_EQ(TLoadingSteps::ReadBesideFrames(TStepReport{36, result}, receiver), result);
        ExpectInOrderEndingWith(receiver.steps, 36);
        EXPECT_EQ(receiver.threads,
                  std::vector<std::thread::id>(receiver.steps.size(), std::this_thread::get_id()));
    }
}

// The read goes on while a frame is drawn: it reports every step and ends while the
// receiver still holds the first one. The steps it passed meanwhile are left out but the
// last, so that the receiver draws one frame more, not one for each of them.
TEST(LoadingStepsTest, TheReadDoesNotWaitForTheFrames) {
    std::promise<void> readEnded;
    TStepRecorder receiver;
    receiver.WaitBeforeFirst(readEnded.get_future().share());
    bool readEndedFirst = false;
    const bool loaded = TLoadingSteps::ReadBesideFrames(
        [&](TSignalSlot& steps) {
            const bool result = TStepReport{5, true}(steps);
            readEndedFirst = receiver.steps.empty();
            readEnded.set_value();
            return result;
        },
        receiver);
    EXPECT_TRUE(loaded);
    EXPECT_TRUE(readEndedFirst);
    // The first step the receiver took, and the last.
    ExpectInOrderEndingWith(receiver.steps, 5);
    EXPECT_LE(receiver.steps.size(), 2u);
}

// A read that reports a step every few milliseconds gets a frame for some of them: the
// frames are paced while the read runs, then the last step gets its frame.
TEST(LoadingStepsTest, FramesArePacedWhileTheReadRuns) {
    constexpr int kSteps = 60;
    TStepRecorder receiver;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_TRUE(TLoadingSteps::ReadBesideFrames(TStepReport{kSteps, true, 5ms}, receiver));
    const auto took = std::chrono::steady_clock::now() - start;
    ExpectInOrderEndingWith(receiver.steps, kSteps);
    // One frame per 40 ms of the read at most, and the last.
    EXPECT_LE(receiver.steps.size(), size_t(took / 40ms) + 2);
}

TEST(LoadingStepsTest, AFailingSideStopsNeitherTheReadNorTheWaitForIt) {
    TStepRecorder receiver;
    EXPECT_FALSE(TLoadingSteps::ReadBesideFrames(
        [](TSignalSlot& steps) -> bool {
            TStepReport{3, true}(steps);
            throw std::runtime_error("read failed");
        },
        receiver));
    ExpectInOrderEndingWith(receiver.steps, 3);

    TStepRecorder failing;
    failing.ThrowAt(2);
    bool readEnded = false;
    EXPECT_FALSE(TLoadingSteps::ReadBesideFrames(
        [&](TSignalSlot& steps) {
            TStepReport{10, true}(steps);
            readEnded = true;
            return true;
        },
        failing));
    EXPECT_TRUE(readEnded);
    // Nothing reaches the receiver after the step it failed at.
    ASSERT_FALSE(failing.steps.empty());
    EXPECT_GE(failing.steps.back(), 2);
    EXPECT_LE(failing.steps.size(), 2u);
}

std::atomic<int> g_polls{0};
void CountPoll() { ++g_polls; }

// A table of many objects reports no step for a while: the receiving thread reads the
// window's events all the same, before, between and after the steps, so that a quit reaches
// the read while it runs. The read here waits for the polls it needs to see.
TEST(LoadingStepsTest, TheReceiverPollsForAQuitWhileItWaitsForTheRead) {
    g_polls = 0;
    QuitRequest::SetPoll(&CountPoll);
    TStepRecorder receiver;
    int pollsSeenByTheRead = 0;
    const bool loaded = TLoadingSteps::ReadBesideFrames(
        [&](TSignalSlot& steps) {
            const auto end = std::chrono::steady_clock::now() + 10s;
            while (g_polls < 3 && std::chrono::steady_clock::now() < end) {
                std::this_thread::sleep_for(1ms);
            }
            pollsSeenByTheRead = g_polls;
            return TStepReport{2, true}(steps);
        },
        receiver);
    QuitRequest::SetPoll(nullptr);
    EXPECT_TRUE(loaded);
    EXPECT_GE(pollsSeenByTheRead, 3);
    ExpectInOrderEndingWith(receiver.steps, 2);
}

}  // namespace
