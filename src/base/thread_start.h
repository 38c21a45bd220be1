#pragma once

#include <functional>
#include <thread>
#include <utility>

// Every thread the program starts runs the process's thread preparation first; the crash
// writer installs it there, to give each thread the alternate signal stack on which a stack
// overflow can still be reported. Start threads through StartThread.
namespace ThreadStart {

using THook = void (*)();

// Installed once, before any thread starts; null removes it.
void SetHook(THook hook);
// Runs the hook, when there is one, on the calling thread.
void RunHook();

template <typename TBody>
std::thread StartThread(TBody&& body) {
    return std::thread([body = std::forward<TBody>(body)]() mutable {
        RunHook();
        body();
    });
}

// Runs the background work on a thread of its own while the calling thread does the
// foreground work, and returns once both have ended: true when both ran to their end. An
// exception that ends either side (a failed allocation) is logged and makes the result
// false; the other side still runs to its end.
bool RunBeside(const std::function<void()>& background, const std::function<void()>& foreground);

// Work started on a thread of its own, for the caller to wait for once it needs what the
// work made; the destructor waits for it too. An exception that ends the work (a failed
// allocation) is logged and makes Wait false.
class TBackgroundWork {
public:
    explicit TBackgroundWork(std::function<void()> work);
    ~TBackgroundWork();
    TBackgroundWork(const TBackgroundWork&) = delete;
    TBackgroundWork& operator=(const TBackgroundWork&) = delete;

    // True when the work ran to its end; at once after the first wait.
    bool Wait();

private:
    bool m_ended = false;
    std::thread m_thread;
};

}  // namespace ThreadStart
