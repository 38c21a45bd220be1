#include "clock.h"

#include <atomic>
#include <chrono>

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

void TClock::Install(const TClock* clock) { g_clock.store(clock, std::memory_order_release); }
