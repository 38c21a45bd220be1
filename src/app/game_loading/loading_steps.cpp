#include "app/game_loading/loading_steps.h"

#include <chrono>

#include "base/quit_request.h"
#include "base/thread_start.h"

namespace {

// How long the receiver waits for a step before it reads the window's events again: a table
// of many objects reports no step for a while, and a quit must reach the read meanwhile.
constexpr auto kQuitPollInterval = std::chrono::milliseconds(50);
// Loading frames follow each other at most this often while the read runs: a frame drawn
// sooner shows progress nobody sees, and takes processor time from the read.
constexpr auto kShortestFrameInterval = std::chrono::milliseconds(40);

// The receiver waits for steps until the read has ended, however it ends.
class TFinishOnExit {
public:
    explicit TFinishOnExit(TLoadingSteps& steps) : m_steps(steps) {}
    ~TFinishOnExit() { m_steps.Finish(); }
    TFinishOnExit(const TFinishOnExit&) = delete;
    TFinishOnExit& operator=(const TFinishOnExit&) = delete;

private:
    TLoadingSteps& m_steps;
};

}  // namespace

bool TLoadingSteps::ReadBesideFrames(const TRead& read, TSignalSlot& receiver) {
    TLoadingSteps steps;
    bool result = false;
    const bool ran = ThreadStart::RunBeside(
        [&] {
            TFinishOnExit finish(steps);
            result = read(steps);
        },
        [&] { steps.HandAll(receiver); });
    return ran && result;
}

void TLoadingSteps::OnSignal(const TSignalMessage& message, TSignalMessage& reply) {
    reply.type = 0;
    {
        std::lock_guard lock(m_mutex);
        m_steps.push_back(message);
    }
    m_changed.notify_one();
}

void TLoadingSteps::Finish() {
    {
        std::lock_guard lock(m_mutex);
        m_finished = true;
    }
    m_changed.notify_one();
}

bool TLoadingSteps::Next(TSignalMessage& message) {
    for (;;) {
        {
            std::unique_lock lock(m_mutex);
            m_changed.wait_for(lock, kQuitPollInterval,
                               [this] { return m_finished || !m_steps.empty(); });
            if (!m_steps.empty()) {
                DropOvertakenSteps();
                message = std::move(m_steps.front());
                m_steps.pop_front();
                return true;
            }
            if (m_finished) return false;
        }
        // Outside the lock: the poll reads the window's events, which may take a while.
        QuitRequest::Poll();
    }
}

void TLoadingSteps::DropOvertakenSteps() {
    while (m_steps.size() > 1 && m_steps[0].type == m_steps[1].type) m_steps.pop_front();
}

void TLoadingSteps::HandAll(TSignalSlot& receiver) {
    TSignalMessage message;
    while (Next(message)) {
        const auto nextFrame = std::chrono::steady_clock::now() + kShortestFrameInterval;
        TSignalMessage reply;
        receiver.OnSignal(message, reply);
        QuitRequest::Poll();
        std::unique_lock lock(m_mutex);
        m_changed.wait_until(lock, nextFrame, [this] { return m_finished; });
    }
}
