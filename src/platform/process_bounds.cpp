/*
 * Ties the process to its parent, then sets its limits one after another; the first failure skips
 * the rest, and the limits already set stay in force.
 */
#include "platform/process_bounds.h"

#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <unistd.h>

#include "base/address_sanitizer.h"

namespace {

#if defined(QV_ADDRESS_SANITIZER)
constexpr bool kBoundAddressSpace = false;
#else
constexpr bool kBoundAddressSpace = true;
#endif

bool Limit(int resource, rlim_t soft, rlim_t hard) {
    const rlimit limit{soft, hard};
    return setrlimit(resource, &limit) == 0;
}

}  // namespace

bool BoundThisProcess(const TProcessBounds& bounds, pid_t parent) {
    // The parent is compared after the death signal is armed: one that ended earlier sends no
    // signal, but getppid then gives another id.
    if (prctl(PR_SET_PDEATHSIG, SIGKILL) != 0 || getppid() != parent) return false;
    signal(SIGXFSZ, SIG_IGN);
    bool bounded = Limit(RLIMIT_CPU, bounds.cpuSeconds, bounds.cpuSeconds + 1) &&
                   Limit(RLIMIT_FSIZE, bounds.fileBytes, bounds.fileBytes) &&
                   Limit(RLIMIT_CORE, 0, 0);
    if (kBoundAddressSpace) {
        bounded = bounded && Limit(RLIMIT_AS, bounds.memoryBytes, bounds.memoryBytes);
    }
    return bounded;
}
