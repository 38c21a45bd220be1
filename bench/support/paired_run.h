#pragma once

#include <GL/glew.h>
#include <benchmark/benchmark.h>

#include <chrono>

#include "support/bench_check.h"

// Runs a bare and one of our frames per iteration, so that both see the same machine load.
// The time reported is ours; the counters give both and their ratio.
template <typename Bare, typename Ours>
void RunPaired(benchmark::State& state, Bare bare, Ours ours) {
    using TClockType = std::chrono::steady_clock;
    auto seconds = [](TClockType::time_point start) {
        return std::chrono::duration<double>(TClockType::now() - start).count();
    };
    double bareSeconds = 0.0;
    double oursSeconds = 0.0;
    for (auto _ : state) {
        TClockType::time_point start = TClockType::now();
        bare();
        bareSeconds += seconds(start);
        start = TClockType::now();
        ours();
        const double frame = seconds(start);
        oursSeconds += frame;
        state.SetIterationTime(frame);
    }
    if (!BenchCheck(state, glGetError() == GL_NO_ERROR, "OpenGL reported an error"))
        return;
    const double iterations = double(state.iterations());
    state.counters["ours_ms"] = oursSeconds * 1000.0 / iterations;
    state.counters["bare_ms"] = bareSeconds * 1000.0 / iterations;
    state.counters["ratio_vs_bare"] = bareSeconds > 0.0 ? oursSeconds / bareSeconds : 0.0;
}
