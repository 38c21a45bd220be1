#include "base/quit_request.h"

#include <atomic>

namespace {

std::atomic<bool> raised{false};
std::atomic<QuitRequest::TPoll> installedPoll{nullptr};

static_assert(std::atomic<bool>::is_always_lock_free, "the flag is raised from signal handlers");

}  // namespace

namespace QuitRequest {

void Raise() { raised.store(true, std::memory_order_relaxed); }

bool IsRaised() { return raised.load(std::memory_order_relaxed); }

void SetPoll(TPoll poll) { installedPoll.store(poll); }

bool Poll() {
    if (TPoll poll = installedPoll.load()) poll();
    return IsRaised();
}

}  // namespace QuitRequest
