#pragma once

#include <benchmark/benchmark.h>

#include <string>

// Marks the benchmark as failed, with the message, when the work it timed did not do what
// it should; the bench main then exits non-zero. Returns whether the check held, so that a
// benchmark can stop at once.
inline bool BenchCheck(benchmark::State& state, bool holds, const std::string& message) {
    if (!holds)
        state.SkipWithError(message.c_str());
    return holds;
}
