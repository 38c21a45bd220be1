#pragma once

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "support/player_process.h"
#include "support/temp_directory.h"

// The real player watched from outside while a benchmark runs it: its buffer swaps, counted
// by swap_count_preload.cpp loaded into it, its CPU time and its peak memory.

// The file in a benchmark's home that the preloaded library counts the swaps in.
inline std::string SwapCountFile(const TTempDirectory& home) { return home.File("swaps"); }

// The real player started in `home` (working directory home/work) with the arguments, the
// library that counts its swaps preloaded into it.
inline TPlayerProcess::TOptions CountedPlayer(const TTempDirectory& home,
                                              std::vector<std::string> args) {
    return {home.Path(),
            home.File("work"),
            std::move(args),
            {"LD_PRELOAD=" QV_PRELOAD_PATH, "QV_SWAP_COUNT_FILE=" + SwapCountFile(home),
             // A sanitizer build's player would refuse a library loaded before its runtime.
             "ASAN_OPTIONS=verify_asan_link_order=0"}};
}

// The swap counter the preloaded library adds to.
class TSwapCounter {
public:
    explicit TSwapCounter(const std::string& path) {
        const int file = open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC, 0600);
        if (file < 0)
            return;
        if (ftruncate(file, sizeof(uint64_t)) == 0) {
            void* map =
                mmap(nullptr, sizeof(uint64_t), PROT_READ | PROT_WRITE, MAP_SHARED, file, 0);
            if (map != MAP_FAILED)
                m_counter = static_cast<std::atomic<uint64_t>*>(map);
        }
        close(file);
    }
    ~TSwapCounter() {
        if (m_counter)
            munmap(m_counter, sizeof(uint64_t));
    }

    bool Ready() const { return m_counter != nullptr; }
    uint64_t Swaps() const { return m_counter->load(std::memory_order_relaxed); }

private:
    std::atomic<uint64_t>* m_counter = nullptr;
};

// User and system CPU time of the process and all its threads, in seconds; -1 when gone.
inline double CpuSeconds(int pid) {
    std::ifstream file("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(file, line))
        return -1.0;
    // The command name in parentheses may hold blanks: fields are counted after it.
    std::istringstream fields(line.substr(line.rfind(')') + 2));
    std::string field;
    double ticks = 0.0;
    for (int index = 3; index <= 15 && fields >> field; ++index) {
        if (index >= 14)
            ticks += std::stod(field);
    }
    return ticks / double(sysconf(_SC_CLK_TCK));
}

// The process's peak resident memory in bytes; 0 when it is gone.
inline double PeakBytes(int pid) {
    std::ifstream file("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(file, line)) {
        if (line.rfind("VmHWM:", 0) == 0) return std::stod(line.substr(6)) * 1024.0;
    }
    return 0.0;
}
