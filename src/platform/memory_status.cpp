/*
 * Scans the lines of /proc/meminfo until one matches, then turns its kilobytes into bytes: 2048 kB
 * gives 2097152.
 */
#include "platform/memory_status.h"

#include <cstdio>

namespace MemoryStatus {

uint64_t AvailableBytes() {
    std::FILE* file = std::fopen("/proc/meminfo", "re");
    if (!file) return 0;
    char line[256];
    unsigned long long kilobytes = 0;
    bool found = false;
    while (!found && std::fgets(line, sizeof line, file)) {
        // A line with another label converts nothing, so the scan goes on.
        found = std::sscanf(line, "MemAvailable: %llu kB", &kilobytes) == 1;
    }
    std::fclose(file);
    return found ? uint64_t(kilobytes) * 1024 : 0;
}

}  // namespace MemoryStatus
