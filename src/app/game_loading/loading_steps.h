#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>

#include "base/signal_slot.h"

// A read of the game's tables that runs on a thread of its own while the thread that owns
// the window draws a loading frame for the steps the read reports: the read does not wait
// for a frame to be drawn and presented, nor does a frame wait for the next table. The steps
// reach the receiver in the order the read reported them, but a step that a later one of its
// kind overtook while the receiver drew is left out: a frame shows the progress reached, and
// a frame for each step the read has already passed would keep the game's first frame
// waiting behind them, long after the read ended; while the read runs, the frames are paced
// to a few dozen a second. Between steps, and while it waits for one, the receiving thread
// runs the quit request's poll, which reads the window's events: a quit asked for during the
// read raises the request, which stops the read (the table reader looks at it between
// objects).
class TLoadingSteps : public TSignalSlot {
public:
    using TRead = std::function<bool(TSignalSlot& steps)>;

    // Runs the read on a thread of its own and hands the steps it reports to the receiver
    // on this thread; returns what the read returned once both are done, false when either
    // side ended on an exception (which is logged).
    static bool ReadBesideFrames(const TRead& read, TSignalSlot& receiver);

    // The read's side: queues the step for the receiver.
    void OnSignal(const TSignalMessage& message, TSignalMessage& reply) override;

    // The read has ended: the receiver takes the steps left and returns.
    void Finish();

private:
    // The next step, waiting for one; false once the read has ended and every step is out.
    bool Next(TSignalMessage& message);
    // Of the steps queued one after another with one type, only the last is kept.
    void DropOvertakenSteps();
    void HandAll(TSignalSlot& receiver);

    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<TSignalMessage> m_steps;
    bool m_finished = false;
};
