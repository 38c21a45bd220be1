/*
 * Keeps the process-wide trace bits; IsOn is true when at least one of the asked bits is set.
 */
#include "base/trace_flags.h"

namespace {

int g_traceFlags = 0;

}  // namespace

bool TTraceFlags::IsOn(int flag) {
    return (g_traceFlags & flag) != 0;
}

void TTraceFlags::Set(int flags) {
    g_traceFlags |= flags;
}

void TTraceFlags::Clear(int flags) {
    g_traceFlags &= ~flags;
}
