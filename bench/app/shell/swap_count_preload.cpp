// Counts the player's buffer swaps for the idle-player benchmark. Loaded into the player with
// LD_PRELOAD, it stands in front of SDL's swap and adds one to a counter in the file named by
// QV_SWAP_COUNT_FILE, which the benchmark maps too. Without that file it only swaps.
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>

struct SDL_Window;

namespace {

std::atomic<uint64_t>* MapCounter() {
    const char* path = std::getenv("QV_SWAP_COUNT_FILE");
    if (!path)
        return nullptr;
    const int file = open(path, O_RDWR);
    if (file < 0)
        return nullptr;
    void* map = mmap(nullptr, sizeof(uint64_t), PROT_READ | PROT_WRITE, MAP_SHARED, file, 0);
    close(file);
    return map == MAP_FAILED ? nullptr : static_cast<std::atomic<uint64_t>*>(map);
}

}  // namespace

extern "C" void SDL_GL_SwapWindow(SDL_Window* window) {
    using TSwap = void (*)(SDL_Window*);
    static const TSwap swap = reinterpret_cast<TSwap>(dlsym(RTLD_NEXT, "SDL_GL_SwapWindow"));
    static std::atomic<uint64_t>* const counter = MapCounter();
    if (swap)
        swap(window);
    if (counter)
        counter->fetch_add(1, std::memory_order_relaxed);
}
