/*
 * Keeps the start time in one atomic, so steps may read it from any thread; without Begin they
 * count from the clock's own zero.
 */
#include "base/startup_trace.h"

#include <atomic>
#include <cstdint>

#include "base/clock.h"
#include "base/log.h"

namespace {

std::atomic<int64_t> g_startMicroseconds{0};

}  // namespace

void StartupTrace::Begin() {
    g_startMicroseconds = TClock::Current().NowMicroseconds();
}

void StartupTrace::Step(const char* name) {
    const int64_t since = TClock::Current().NowMicroseconds() - g_startMicroseconds;
    LogInfo("Start-up step '%s' ended after %.1f ms", name, double(since) / 1000.0);
}
