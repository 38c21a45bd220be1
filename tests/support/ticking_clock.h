#pragma once

#include <cstdint>

#include "base/clock.h"

// A clock that moves on by a step at every read: code that waits for time to pass, such as a
// script's time budget, sees it pass without the test waiting. Installed while it lives.
class TTickingClock : public TClock {
public:
    explicit TTickingClock(int64_t stepMicroseconds) : m_step(stepMicroseconds) {
        TClock::Install(this);
    }
    ~TTickingClock() override { TClock::Install(nullptr); }
    TTickingClock(const TTickingClock&) = delete;
    TTickingClock& operator=(const TTickingClock&) = delete;

    int64_t NowMicroseconds() const override { return m_now += m_step; }

private:
    int64_t m_step;
    mutable int64_t m_now = 0;
};
