#include "base/thread_start.h"

#include <atomic>
#include <exception>

namespace ThreadStart {

namespace {

std::atomic<THook> g_hook = nullptr;

}  // namespace

void SetHook(THook hook) { g_hook = hook; }

void RunHook() {
    if (THook hook = g_hook.load()) hook();
}

void RunBeside(const std::function<void()>& background, const std::function<void()>& foreground) {
    std::exception_ptr backgroundFailure;
    std::thread thread = StartThread([&] {
        try {
            background();
        } catch (...) {
            backgroundFailure = std::current_exception();
        }
    });
    std::exception_ptr foregroundFailure;
    try {
        foreground();
    } catch (...) {
        foregroundFailure = std::current_exception();
    }
    thread.join();
    if (backgroundFailure) std::rethrow_exception(backgroundFailure);
    if (foregroundFailure) std::rethrow_exception(foregroundFailure);
}

}  // namespace ThreadStart
