#include "app/game_loading/loading_steps.h"

#include "base/thread_start.h"

namespace {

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
    ThreadStart::RunBeside(
        [&] {
            TFinishOnExit finish(steps);
            result = read(steps);
        },
        [&] { steps.HandAll(receiver); });
    return result;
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
    std::unique_lock lock(m_mutex);
    m_changed.wait(lock, [this] { return m_finished || !m_steps.empty(); });
    if (m_steps.empty()) return false;
    message = std::move(m_steps.front());
    m_steps.pop_front();
    return true;
}

void TLoadingSteps::HandAll(TSignalSlot& receiver) {
    TSignalMessage message;
    while (Next(message)) {
        TSignalMessage reply;
        receiver.OnSignal(message, reply);
    }
}
