/*
 * Serves monotonic time from a replaceable clock, falling back to a steady one while the installed
 * pointer is null, and local wall-clock time apart from it.
 */
#include "base/clock.h"

#include <atomic>
#include <chrono>
#include <ctime>

namespace {

class TSteadyClock : public TClock {
public:
    int64_t NowMicroseconds() const override {
        using namespace std::chrono;
        return duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count();
    }
};

const TSteadyClock kSteadyClock;
std::atomic<const TClock*> g_clock{nullptr};

}  // namespace

const TClock& TClock::Current() {
    const TClock* clock = g_clock.load(std::memory_order_acquire);
    return clock ? *clock : kSteadyClock;
}

// Pairs with the acquire load in Current, so readers see a fully built clock.
void TClock::Install(const TClock* clock) { g_clock.store(clock, std::memory_order_release); }

int64_t LocalTimeMilliseconds() {
    using namespace std::chrono;
    int64_t milliseconds =
        duration_cast<std::chrono::milliseconds>(system_clock::now().time_since_epoch()).count();
    std::time_t now = static_cast<std::time_t>(milliseconds / 1000);
    std::tm local{};
    localtime_r(&now, &local);
    // At UTC+1 tm_gmtoff is 3600, which adds 3600000 ms.
    return milliseconds + static_cast<int64_t>(local.tm_gmtoff) * 1000;
}
