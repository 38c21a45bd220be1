#pragma once

#include <cstdint>

// The time source of the game's timing. Game logic never reads the system clock directly;
// tests install a clock they advance by hand.
class TClock {
public:
    virtual ~TClock() = default;
    // Monotonic time in microseconds from an arbitrary start.
    virtual int64_t NowMicroseconds() const = 0;
    int64_t NowMilliseconds() const { return NowMicroseconds() / 1000; }

    // The clock in use; the steady system clock unless a test installed another.
    static const TClock& Current();
    // Installs a clock (null restores the system clock). The caller keeps ownership.
    static void Install(const TClock* clock);
};

// A clock that moves only when told to.
class TManualClock : public TClock {
public:
    int64_t NowMicroseconds() const override { return m_now; }
    void Advance(int64_t milliseconds) { m_now += milliseconds * 1000; }
    void AdvanceMicroseconds(int64_t microseconds) { m_now += microseconds; }

private:
    int64_t m_now = 0;
};

// The wall-clock time as milliseconds since 1970 in the local time zone, the value the game's
// random generator is seeded with.
int64_t LocalTimeMilliseconds();
