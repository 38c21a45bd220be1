#pragma once

#include <GL/glew.h>
#include <benchmark/benchmark.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "support/bench_check.h"

// Runs a bare and one of our frames per iteration, so that both see the same machine load.
// The time reported is ours; the counters give both and their ratio. Beside the wall times,
// each frame's CPU time of the whole process is taken (the software renderer draws in
// threads of its own, which a frame waits for), and the median of the frames' CPU ratios is
// given: on a busy machine a frame descheduled on one side moves neither.
template <typename Bare, typename Ours>
void RunPaired(benchmark::State& state, Bare bare, Ours ours) {
    using TClockType = std::chrono::steady_clock;
    auto seconds = [](TClockType::time_point start) {
        return std::chrono::duration<double>(TClockType::now() - start).count();
    };
    auto processSeconds = [] {
        timespec now{};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
        return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
    };
    double bareSeconds = 0.0;
    double oursSeconds = 0.0;
    std::vector<double> cpuRatios;
    for (auto _ : state) {
        double cpuStart = processSeconds();
        TClockType::time_point start = TClockType::now();
        bare();
        bareSeconds += seconds(start);
        const double bareCpu = processSeconds() - cpuStart;
        cpuStart = processSeconds();
        start = TClockType::now();
        ours();
        const double frame = seconds(start);
        const double oursCpu = processSeconds() - cpuStart;
        oursSeconds += frame;
        if (bareCpu > 0.0) cpuRatios.push_back(oursCpu / bareCpu);
        state.SetIterationTime(frame);
    }
    if (!BenchCheck(state, glGetError() == GL_NO_ERROR, "OpenGL reported an error"))
        return;
    const double iterations = double(state.iterations());
    state.counters["ours_ms"] = oursSeconds * 1000.0 / iterations;
    state.counters["bare_ms"] = bareSeconds * 1000.0 / iterations;
    state.counters["ratio_vs_bare"] = bareSeconds > 0.0 ? oursSeconds / bareSeconds : 0.0;
    if (!cpuRatios.empty()) {
        std::sort(cpuRatios.begin(), cpuRatios.end());
        state.counters["cpu_ratio_vs_bare"] = cpuRatios[cpuRatios.size() / 2];
    }
}
