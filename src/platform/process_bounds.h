#pragma once

#include <sys/types.h>

#include <cstdint>

// What a helper process may take of the machine. Each bound ends the process or fails its
// allocation or write when it is reached.
struct TProcessBounds {
    // Address space; left to the sanitizer's own limit in a build with AddressSanitizer,
    // whose shadow memory alone takes more.
    uint64_t memoryBytes = 0;
    // Processor time: SIGXCPU, then SIGKILL a second later.
    uint64_t cpuSeconds = 0;
    // Any file written: the write fails (the signal is ignored).
    uint64_t fileBytes = 0;
};

// Bounds the calling process and ties it to its parent `parent`, which started it: when the
// parent ends, so does it (also when the parent ended before this call). False when a bound
// could not be set.
bool BoundThisProcess(const TProcessBounds& bounds, pid_t parent);
