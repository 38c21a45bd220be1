// Stalls the player's main thread for the tests of a quit that the player does not follow by
// itself. Loaded into the player with LD_PRELOAD, it stands in front of SDL's buffer swap,
// SDL's end and the C library's rename:
// - QV_STALL_AT "frame": the first buffer swap stalls; "frame-reading-events": the same, but
//   the stalled thread goes on reading the window system's events; "config-write": the
//   rename that puts a new config.ini in place stalls.
// - QV_STALL_MS: how long the stall lasts; for ever without it.
// - QV_STALL_FILE: created when the stall begins.
// - QV_END_FILE: created when SDL ends, which the player's orderly end does at its exit.
// Without QV_STALL_AT it only passes the calls on.
#include <dlfcn.h>
#include <fcntl.h>
#include <time.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

struct SDL_Window;

namespace {

template <typename TFunction>
TFunction Next(const char* name) {
    return reinterpret_cast<TFunction>(dlsym(RTLD_NEXT, name));
}

bool StallsAt(const char* place) {
    const char* at = std::getenv("QV_STALL_AT");
    return at && std::strcmp(at, place) == 0;
}

void CreateFileNamedBy(const char* variable) {
    const char* path = std::getenv(variable);
    if (!path) return;
    const int file = open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (file >= 0) close(file);
}

void SleepMs(long ms) {
    const timespec wait = {ms / 1000, (ms % 1000) * 1000000};
    nanosleep(&wait, nullptr);
}

// Returns after QV_STALL_MS, or never. A signal's handler still runs on the stalled thread.
void Stall(bool readEvents) {
    CreateFileNamedBy("QV_STALL_FILE");
    const char* limit = std::getenv("QV_STALL_MS");
    const long ms = limit ? std::atol(limit) : -1;
    using TPump = void (*)();
    static const TPump pump = Next<TPump>("SDL_PumpEvents");
    timespec start{};
    clock_gettime(CLOCK_MONOTONIC, &start);
    for (;;) {
        timespec now{};
        clock_gettime(CLOCK_MONOTONIC, &now);
        const long passed =
            (now.tv_sec - start.tv_sec) * 1000 + (now.tv_nsec - start.tv_nsec) / 1000000;
        if (ms >= 0 && passed >= ms) return;
        if (readEvents && pump) pump();
        SleepMs(10);
    }
}

bool EndsWith(const char* text, const char* end) {
    const size_t length = std::strlen(text);
    const size_t endLength = std::strlen(end);
    return length >= endLength && std::strcmp(text + length - endLength, end) == 0;
}

}  // namespace

extern "C" void SDL_GL_SwapWindow(SDL_Window* window) {
    using TSwap = void (*)(SDL_Window*);
    static const TSwap swap = Next<TSwap>("SDL_GL_SwapWindow");
    static bool stalled = false;
    if (!stalled && (StallsAt("frame") || StallsAt("frame-reading-events"))) {
        stalled = true;
        Stall(StallsAt("frame-reading-events"));
    }
    if (swap) swap(window);
}

extern "C" void SDL_Quit() {
    using TQuit = void (*)();
    static const TQuit quit = Next<TQuit>("SDL_Quit");
    CreateFileNamedBy("QV_END_FILE");
    if (quit) quit();
}

extern "C" int rename(const char* from, const char* to) {
    using TRename = int (*)(const char*, const char*);
    static const TRename next = Next<TRename>("rename");
    if (StallsAt("config-write") && to && EndsWith(to, "/config.ini")) Stall(false);
    return next ? next(from, to) : -1;
}
