#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <optional>
#include <stdexcept>
#include <thread>
#include <vector>

#include "app/game_loading/loading_steps.h"
#include "base/quit_request.h"

namespace {

using namespace std::chrono_literals;

// Reports the given number of steps as the database reader does, then returns the result.
struct TStepReport {
    int count;
    bool result;
    bool operator()(TSignalSlot& steps) const {
        for (int step = 1; step <= count; ++step) {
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
        if (m_throwAt == message.value1) throw std::runtime_error("drawing failed");
    }
    void WaitBeforeFirst(std::shared_future<void> until) { m_waitBeforeFirst = until; }
    void ThrowAt(int step) { m_throwAt = step; }

    std::vector<int> steps;
    std::vector<std::thread::id> threads;

private:
    std::optional<std::shared_future<void>> m_waitBeforeFirst;
    int m_throwAt = 0;
};

TEST(LoadingStepsTest, EveryStepReachesTheReceiverInOrderOnTheCallingThread) {
    for (bool result : {true, false}) {
        TStepRecorder receiver;
        EXPECT_EQ(TLoadingSteps::ReadBesideFrames(TStepReport{36, result}, receiver), result);
        std::vector<int> expected;
        for (int step = 1; step <= 36; ++step) expected.push_back(step);
        EXPECT_EQ(receiver.steps, expected);
        EXPECT_EQ(receiver.threads,
                  std::vector<std::thread::id>(36, std::this_thread::get_id()));
    }
}

// The read goes on while a frame is drawn: it reports every step and ends while the
// receiver still holds the first one.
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
    EXPECT_EQ(receiver.steps, (std::vector<int>{1, 2, 3, 4, 5}));
}

TEST(LoadingStepsTest, AFailingSideStopsNeitherTheReadNorTheWaitForIt) {
    TStepRecorder receiver;
    EXPECT_FALSE(TLoadingSteps::ReadBesideFrames(
        [](TSignalSlot& steps) -> bool {
            TStepReport{3, true}(steps);
            throw std::runtime_error("read failed");
        },
        receiver));
    EXPECT_EQ(receiver.steps, (std::vector<int>{1, 2, 3}));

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
    EXPECT_EQ(failing.steps, (std::vector<int>{1, 2}));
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
    EXPECT_EQ(receiver.steps, (std::vector<int>{1, 2}));
}

}  // namespace
