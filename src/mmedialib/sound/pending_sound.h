#pragma once

#include <functional>
#include <memory>

#include "base/thread_start.h"

class TSoundInterface;

// A sound interface made on a thread of its own, so that the start need not wait for the
// sound device to open: whoever first needs the interface waits for it.
class TPendingSound {
public:
    explicit TPendingSound(std::function<std::unique_ptr<TSoundInterface>()> make);
    ~TPendingSound();

    // The interface once it is made; null when it could not be.
    std::unique_ptr<TSoundInterface> Take();

private:
    std::unique_ptr<TSoundInterface> m_sound;
    // Last: it ends, and the thread with it, before the interface it made goes.
    ThreadStart::TBackgroundWork m_work;
};
