#pragma once

#include <cstdint>

namespace MemoryStatus {

// The memory the system can still give to programs (MemAvailable of /proc/meminfo), in
// bytes; 0 when it cannot be read.
uint64_t AvailableBytes();

}  // namespace MemoryStatus
