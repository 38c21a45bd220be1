#include "base/quit_request.h"

#include <time.h>

#include <atomic>

namespace {

// The monotonic time of the request in nanoseconds, 0 while it is not raised.
std::atomic<int64_t> raisedAt{0};
std::atomic<QuitRequest::TRaised> raisedHook{nullptr};
std::atomic<QuitRequest::TPoll> installedPoll{nullptr};

static_assert(std::atomic<int64_t>::is_always_lock_free,
              "the request is raised from signal handlers");
static_assert(std::atomic<QuitRequest::TRaised>::is_always_lock_free,
              "the hook is read in signal handlers");

// clock_gettime is safe in a signal handler.
int64_t MonotonicNanoseconds() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return int64_t{now.tv_sec} * 1000000000 + now.tv_nsec;
}

}  // namespace

namespace QuitRequest {

void Raise() {
    int64_t notRaised = 0;
    // Never 0 itself, so the time also says that the request is raised.
    const int64_t now = MonotonicNanoseconds() | 1;
    if (!raisedAt.compare_exchange_strong(notRaised, now)) return;
    if (TRaised hook = raisedHook.load()) hook();
}

bool IsRaised() { return raisedAt.load(std::memory_order_relaxed) != 0; }

int64_t MillisecondsSinceRaised() {
    const int64_t at = raisedAt.load();
    return at == 0 ? -1 : (MonotonicNanoseconds() - at) / 1000000;
}

void SetRaisedHook(TRaised hook) { raisedHook.store(hook); }

void SetPoll(TPoll poll) { installedPoll.store(poll); }

bool Poll() {
    if (TPoll poll = installedPoll.load()) poll();
    return IsRaised();
}

}  // namespace QuitRequest
