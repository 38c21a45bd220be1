#include "base/thread_start.h"

#include <atomic>

namespace ThreadStart {

namespace {

std::atomic<THook> g_hook = nullptr;

}  // namespace

void SetHook(THook hook) { g_hook = hook; }

void RunHook() {
    if (THook hook = g_hook.load()) hook();
}

}  // namespace ThreadStart
