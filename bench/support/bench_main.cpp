// The main of every bench program. It runs the benchmarks as Google Benchmark's own main
// does, and exits non-zero when any of them reported an error: a benchmark whose work failed
// must not pass for a fast one.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <vector>

namespace {

class TFailureCountingReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.error_occurred)
                ++m_failed;
        }
        ConsoleReporter::ReportRuns(runs);
    }

    int Failed() const { return m_failed; }

private:
    int m_failed = 0;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 2;
    TFailureCountingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    if (reporter.Failed() > 0) {
        std::fprintf(stderr, "%d benchmark(s) failed their check\n", reporter.Failed());
        return 1;
    }
    return 0;
}
