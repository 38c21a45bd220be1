#pragma once

#include <cstdint>

#include "base/clock.h"

// The millisecond timer of the game's logic, embedded by value wherever something waits,
// fades or animates. It runs from its construction. Times are whole milliseconds of the
// clock's time base; the start and the current time are each truncated before they are
// subtracted.
class TStopWatch {
public:
    TStopWatch() : m_start(NowMs()) {}

    int64_t Restart() {
        m_start = NowMs();
        return m_start;
    }

    // A positive amount makes the elapsed time smaller (time spent paused is left out).
    void ShiftStart(int64_t milliseconds) { m_start += milliseconds; }

    // Exact for intervals below 2^31 ms; computed in 32 bits, so it wraps beyond.
    int32_t GetElapsed() const {
        return static_cast<int32_t>(static_cast<uint32_t>(NowMs()) -
                                    static_cast<uint32_t>(m_start));
    }

private:
    static int64_t NowMs() { return TClock::Current().NowMilliseconds(); }

    int64_t m_start;
};
