// The cost of reading a field and of a notified write through an object handle, each beside
// the simplest container doing the same work in the same run.
#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <unordered_map>

#include "base/event_handler_interface.h"
#include "model/core/quorvellan_object.h"
#include "support/bench_check.h"
#include "support/test_schema.h"

using namespace TestSchema;

namespace {

using TClockType = std::chrono::steady_clock;

double Seconds(TClockType::time_point start) {
    return std::chrono::duration<double>(TClockType::now() - start).count();
}

// Runs the baseline for as many iterations as the measured loop had and reports the ratio.
template <class Baseline>
void ReportRatio(benchmark::State& state, const char* name, double seconds, Baseline&& baseline) {
    // This must come after the measured loop has ended, because only then does state.iterations()
    // give the final count. The baseline receives the pass number, starting at 0.
    TClockType::time_point start = TClockType::now();
    for (benchmark::IterationCount i = 0; i < state.iterations(); ++i)
        baseline(static_cast<int>(i));
    double baselineSeconds = Seconds(start);
    // A baseline too short for the clock to see gives 0 instead of a division by zero. Otherwise 3
    // s against 1.5 s gives 2, the handle taking twice as long.
    state.counters[name] = baselineSeconds > 0 ? seconds / baselineSeconds : 0;
}

// Adds up field ids instead of counting calls, so n notifications of one field leave n times its
// id. Both sides of the write benchmark use it, which makes their notification work equal.
class TCountingListener : public TEventHandlerInterface {
public:
    void OnFieldChanged(int, int fieldId, const TQuorvellanObject*) override { m_sum += fieldId; }
    int64_t m_sum = 0;
};

std::unordered_map<int, int32_t> MakeMap() {
    std::unordered_map<int, int32_t> map;
    // Every id in the range gets an entry, since the baselines dereference find(eRoomNumber)
    // without comparing it to end().
    for (int id = eRoomFlag; id < eNameEnd; ++id) map[id] = id;
    return map;
}

void BM_FieldReadThroughHandle(benchmark::State& state) {
    TTestDatabase db;
    TQuorvellanObject room = db.Create(eRooms);
    room.SetInt(eRoomNumber, 7, eWriteQuiet);
    TQuorvellanObject handle(room);
    int64_t sum = 0;
    TClockType::time_point start = TClockType::now();
    for (auto _ : state) {
        sum += handle.GetInt(eRoomNumber);
        // Makes the running sum observable on each pass, so the reads cannot be folded into one
        // multiplication.
        benchmark::DoNotOptimize(sum);
    }
    double seconds = Seconds(start);
    if (!BenchCheck(state, sum == 7 * int64_t(state.iterations()), "the field read wrong")) return;

    std::unordered_map<int, int32_t> map = MakeMap();
    ReportRatio(state, "x_unordered_map", seconds,
                [&map](int) { benchmark::DoNotOptimize(map.find(eRoomNumber)->second); });
    std::array<int32_t, kFieldIdLimit> array{};
    int field = eRoomNumber;
    // Hides the index from the optimizer, so the array baseline has to index at run time.
    benchmark::DoNotOptimize(field);
    ReportRatio(state, "x_array", seconds, [&](int) { benchmark::DoNotOptimize(array[field]); });
}
BENCHMARK(BM_FieldReadThroughHandle);

void BM_NotifiedWriteThroughHandle(benchmark::State& state) {
    TTestDatabase db;
    TQuorvellanObject room = db.Create(eRooms);
    TCountingListener listener;
    room.AddListener(&listener, eEventFieldChanged);
    TQuorvellanObject handle(room);
    int32_t value = 0;
    TClockType::time_point start = TClockType::now();
    // The value goes up before each write, so no write repeats the one before it.
    for (auto _ : state) handle.SetInt(eRoomNumber, ++value, eWriteSet);
    double seconds = Seconds(start);
    const bool stored = room.GetInt(eRoomNumber) == value;
    // Stored is read through room although the writes went through handle, so both must reach the
    // same object. After 1000 writes the listener must hold 1000 * eRoomNumber.
    if (!BenchCheck(state, stored && listener.m_sum == int64_t(value) * eRoomNumber,
                    "a write was not stored or not notified")) {
        return;
    }

    std::unordered_map<int, int32_t> map = MakeMap();
    TCountingListener baselineListener;
    TEventHandlerInterface* notified = &baselineListener;
    // With the pointer's target hidden, the baseline call stays a real virtual call.
    benchmark::DoNotOptimize(notified);
    ReportRatio(state, "x_unordered_map", seconds, [&](int i) {
        int32_t& slot = map.find(eRoomNumber)->second;
        // From the second pass on the slot holds i and receives i + 1, so the comparison finds a
        // change and the listener is called: at i = 5 it goes from 5 to 6.
        if (slot != i + 1) {
            slot = i + 1;
            notified->OnFieldChanged(eEventFieldChanged, eRoomNumber, nullptr);
        }
    });
    benchmark::DoNotOptimize(baselineListener.m_sum);
}
BENCHMARK(BM_NotifiedWriteThroughHandle);

}  // namespace
