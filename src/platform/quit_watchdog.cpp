#include "platform/quit_watchdog.h"

#include <pthread.h>
#include <semaphore.h>
#include <signal.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdint>

#include "base/quit_request.h"
#include "base/thread_start.h"

namespace QuitWatchdog {

namespace {

// Posted by the request's hook, which may run in a signal handler: sem_post is safe there.
sem_t g_requested;
// The monotonic time the shutdown began, in milliseconds; 0 before.
std::atomic<int64_t> g_shutdownAt{0};

int64_t NowMs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return int64_t{now.tv_sec} * 1000 + now.tv_nsec / 1000000;
}

void SleepMs(int64_t ms) {
    const timespec wait = {time_t(ms / 1000), long(ms % 1000) * 1000000};
    nanosleep(&wait, nullptr);
}

void OnRaised() { sem_post(&g_requested); }

// What is left of the grace: that of the request, or the shutdown's once it has begun.
int64_t MsLeft() {
    int64_t left = kQuitGraceMs - QuitRequest::MillisecondsSinceRaised();
    if (const int64_t shutdownAt = g_shutdownAt.load()) {
        left = std::max(left, kShutdownGraceMs - (NowMs() - shutdownAt));
    }
    return left;
}

void* Watch(void*) {
    ThreadStart::RunHook();
    // The end signals go to the threads that do the player's work.
    sigset_t all;
    sigfillset(&all);
    pthread_sigmask(SIG_BLOCK, &all, nullptr);
    while (sem_wait(&g_requested) != 0) {
    }
    for (int64_t left = MsLeft(); left > 0; left = MsLeft()) SleepMs(left);
    EndNow();
}

}  // namespace

bool Start() {
    if (sem_init(&g_requested, 0, 0) != 0) return false;
    QuitRequest::SetRaisedHook(&OnRaised);
    // A request raised before the hook was there.
    if (QuitRequest::IsRaised()) OnRaised();
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    pthread_attr_setdetachstate(&attributes, PTHREAD_CREATE_DETACHED);
    pthread_t thread;
    const bool started = pthread_create(&thread, &attributes, &Watch, nullptr) == 0;
    pthread_attr_destroy(&attributes);
    if (!started) QuitRequest::SetRaisedHook(nullptr);
    return started;
}

void ShutdownBegins() {
    int64_t notBegun = 0;
    g_shutdownAt.compare_exchange_strong(notBegun, NowMs());
}

void EndNow() { _exit(0); }

}  // namespace QuitWatchdog
