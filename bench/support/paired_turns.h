#pragma once

#include <benchmark/benchmark.h>
#include <time.h>

#include <string>
#include <vector>

#include "support/bench_check.h"
#include "support/median.h"

// The CPU time of the calling thread in seconds: other programs on a busy machine neither
// stretch one side alone nor the ratio.
inline double ThreadSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

// What a paired benchmark reports and checks: the names of its sides for the failure's
// message, its counters (each side's nanoseconds per unit of work, and the median of the
// turns' ratios), the units one turn of a side does, and the bound on the ratio.
struct TPairedReport {
    const char* oursName;
    const char* bareName;
    const char* oursCounter;
    const char* bareCounter;
    const char* ratioCounter;
    double unitsPerTurn;
    double bound;
};

// Runs our side and the bare side in every iteration, in turns, the first of them taking
// turns too, after an untimed round of both that warms the caches and builds what a first
// run builds (a table's name index, say). A side is called with the
// seconds to set, its CPU time by ThreadSeconds, and says whether it did all its work; the
// first side that did not ends the benchmark with the failure. The benchmark's time is ours.
template <typename Ours, typename Bare>
void RunPairedTurns(benchmark::State& state, Ours ours, Bare bare, const TPairedReport& report,
                    const std::string& failure) {
    double warm = 0;
    bool worked = ours(warm) && bare(warm);
    double oursTotal = 0, bareTotal = 0;
    std::vector<double> ratios;
    bool oursFirst = true;
    for (auto _ : state) {
        double oursSeconds = 0, bareSeconds = 0;
        worked = worked && (oursFirst ? ours(oursSeconds) && bare(bareSeconds)
                                      : bare(bareSeconds) && ours(oursSeconds));
        if (!worked) break;
        oursFirst = !oursFirst;
        oursTotal += oursSeconds;
        bareTotal += bareSeconds;
        ratios.push_back(oursSeconds / bareSeconds);
        state.SetIterationTime(oursSeconds);
    }
    if (!BenchCheck(state, worked, failure)) return;
    const double ratio = Median(ratios);
    const double units = double(state.iterations()) * report.unitsPerTurn;
    state.counters[report.oursCounter] = oursTotal * 1e9 / units;
    state.counters[report.bareCounter] = bareTotal * 1e9 / units;
    state.counters[report.ratioCounter] = ratio;
    // A failed benchmark's counters are not printed: the message gives them.
    BenchCheck(state, ratio <= report.bound,
               std::string(report.oursName) + " took " + std::to_string(ratio) + " times " +
                   report.bareName + " (" + report.oursCounter + " " +
                   std::to_string(oursTotal * 1e9 / units) + ", " + report.bareCounter + " " +
                   std::to_string(bareTotal * 1e9 / units) + ")");
}
