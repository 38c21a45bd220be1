/*
 * Runs work on a second thread and turns an exception from it into a logged error and a false
 * result. RunBeside and TBackgroundWork both start through StartThread, which calls the installed
 * hook first, and both read the result flag only after the join.
 */
#include "base/thread_start.h"

#include <atomic>
#include <exception>

#include "base/log.h"

namespace ThreadStart {

namespace {

std::atomic<THook> g_hook = nullptr;

// The boundary where what the work called throws (operator new, the standard library): the
// exception becomes a failure in the log.
bool RunToItsEnd(const std::function<void()>& work, const char* side) {
    try {
        work();
        return true;
    } catch (const std::exception& exception) {
        LogError("The %s work ended early: %s", side, exception.what());
    } catch (...) {
        LogError("The %s work ended early on an unknown exception", side);
    }
    return false;
}

}  // namespace

void SetHook(THook hook) { g_hook = hook; }

void RunHook() {
    if (THook hook = g_hook.load()) hook();
}

bool RunBeside(const std::function<void()>& background, const std::function<void()>& foreground) {
    bool backgroundEnded = false;
    std::thread thread =
        StartThread([&] { backgroundEnded = RunToItsEnd(background, "background"); });
    // Guarded as well: an exception leaving here would destroy the still joinable thread, which
    // ends the process.
    const bool foregroundEnded = RunToItsEnd(foreground, "foreground");
    thread.join();
    return backgroundEnded && foregroundEnded;
}

// m_ended is declared before m_thread, so it is set to false before the new thread can write it.
TBackgroundWork::TBackgroundWork(std::function<void()> work)
    : m_thread(StartThread(
          [this, work = std::move(work)] { m_ended = RunToItsEnd(work, "background"); })) {}

TBackgroundWork::~TBackgroundWork() { Wait(); }

bool TBackgroundWork::Wait() {
    if (m_thread.joinable()) m_thread.join();
    return m_ended;
}

}  // namespace ThreadStart
