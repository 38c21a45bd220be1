// The database with 100,000 objects in one table: lookups by id and by name, creating them
// and deleting them in a shuffled order. Each prints its ratio against what a good engineer
// would keep for the same work in the same run: owned records in a vector when they are
// made, and hash maps by id and by name when they are found or deleted. Both sides count
// what they found and deleted, and the counts must agree.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <memory>
#include <random>
#include <string>
#include <unordered_map>
#include <vector>

#include "model/core/quorvellan_object.h"
#include "model/database/table.h"
#include "support/bench_check.h"
#include "support/test_schema.h"

using namespace TestSchema;

namespace {

using TClockType = std::chrono::steady_clock;

constexpr int kObjects = 100000;
// Lookups cycle through this many picks. It must not exceed kObjects, because ShuffledIds cuts its
// result down from that many ids.
constexpr int kLookups = 4096;

double Seconds(TClockType::time_point start) {
    return std::chrono::duration<double>(TClockType::now() - start).count();
}

// What a table keeps per object at the least: id, order, name and a few values.
struct TPlainObject {
    int32_t id;
    int32_t order;
    std::string name = "Unnamed";
    std::array<int32_t, 4> values{};
};

using TPlainTable = std::vector<std::unique_ptr<TPlainObject>>;

std::string NameOf(int i) {
    // 7919 shares no factor with 100,000, so ids below kObjects get distinct names in scattered
    // order: 13 gives 102947 % 100000, "Thing 2947". The largest product, 99999 * 7919 =
    // 791,892,081, still fits in an int.
    return "Thing " + std::to_string(i * 7919 % kObjects);
}

// The records keep the default name. Nothing is reserved, so the vector's regrowth is part of the
// time measured for it.
TPlainTable MakePlainTable() {
    TPlainTable table;
    for (int32_t id = 0; id < kObjects; ++id)
        table.push_back(std::make_unique<TPlainObject>(TPlainObject{id, id}));
    return table;
}

// The named records owned by id, and found by id and by name, as a table holds them.
struct TPlainIndex {
    // The sole owner of the records. byName holds bare pointers into them, so a name entry must be
    // erased before its record is.
    std::unordered_map<int32_t, std::unique_ptr<TPlainObject>> byId;
    std::unordered_multimap<std::string, TPlainObject*> byName;

    TPlainIndex() {
        // Room for all entries up front keeps both maps from rehashing while they fill.
        byId.reserve(kObjects);
        byName.reserve(kObjects);
        for (int32_t id = 0; id < kObjects; ++id) {
            auto object = std::make_unique<TPlainObject>(TPlainObject{id, id, NameOf(id)});
            // The name entry is made first, because object is null once it has been moved into
            // byId. The record itself stays at its address, so the pointer remains valid.
            byName.emplace(object->name, object.get());
            byId.emplace(id, std::move(object));
        }
    }

    // Deletes the record of the id with its name entry; whether there was one.
    bool Delete(int32_t id) {
        auto found = byId.find(id);
        if (found == byId.end())
            return false;
        // The name is read from the record, which therefore has to be alive until the name entry
        // is gone.
        auto [first, last] = byName.equal_range(found->second->name);
        for (auto it = first; it != last; ++it) {
            // Records may share a name, so the pointer decides which entry belongs to this one.
            // The loop stops after the erase because the iterator is no longer valid.
            if (it->second == found->second.get()) {
                byName.erase(it);
                break;
            }
        }
        // Frees the record, last of all.
        byId.erase(found);
        return true;
    }
};

// The first count entries of a shuffled 0 to kObjects - 1, so no id comes twice. The fixed seed
// repeats the same order on every call.
std::vector<int32_t> ShuffledIds(int count, unsigned seed) {
    std::vector<int32_t> ids(kObjects);
    for (int32_t i = 0; i < kObjects; ++i) ids[i] = i;
    std::shuffle(ids.begin(), ids.end(), std::mt19937(seed));
    ids.resize(count);
    return ids;
}

void BM_CreateObjects(benchmark::State& state) {
    double seconds = 0;
    double baselineSeconds = 0;
    for (auto _ : state) {
        // Each side starts from the same free memory: the other's objects are gone.
        {
            TTestDatabase db;
            TClockType::time_point start = TClockType::now();
            TQuorvellanObject object;
            for (int i = 0; i < kObjects; ++i) db.CreateObject(object, eThings, {}, -1);
            double elapsed = Seconds(start);
            seconds += elapsed;
            // Only the creation loop is reported; building and destroying the database and the
            // whole baseline stay out of the iteration time.
            state.SetIterationTime(elapsed);
            if (!BenchCheck(state, db.GetObjectCount(eThings) == kObjects,
                            "the table does not hold every object made")) {
                break;
            }
        }
        TClockType::time_point start = TClockType::now();
        TPlainTable table = MakePlainTable();
        // The clock is read while the table is still alive, so freeing its records is not counted,
        // just as on the database's side.
        baselineSeconds += Seconds(start);
        benchmark::DoNotOptimize(table.data());
    }
    // Both sums cover the same iterations, so their quotient weighs each iteration by its length.
    state.counters["x_vector"] = seconds / baselineSeconds;
}
BENCHMARK(BM_CreateObjects)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_DeleteObjects(benchmark::State& state) {
    // Both sides delete in this one order, so neither gains from a kinder sequence of ids.
    const std::vector<int32_t> order = ShuffledIds(kObjects, 7);
    double seconds = 0;
    double baselineSeconds = 0;
    for (auto _ : state) {
        TTestDatabase db;
        for (int i = 0; i < kObjects; ++i) db.Create(eThings).SetName(NameOf(i));
        TQuorvellanObject found;
        // One lookup by name before the clock starts, so whatever work a first lookup brings is
        // not charged to the deletions.
        db.FindObjectByName(NameOf(0), eThings, found);
        TClockType::time_point start = TClockType::now();
        TQuorvellanObject object;
        int deleted = 0;
        for (int32_t id : order) {
            // Adds 1 for each object found. The ids run from 0 to 99,999, so the new objects must
            // be numbered that way, or the count falls short and the check below fails.
            deleted += db.GetObject({id, eThings}, object, false);
            db.DeleteObject(object);
        }
        double elapsed = Seconds(start);
        seconds += elapsed;
        state.SetIterationTime(elapsed);

        TPlainIndex plain;
        start = TClockType::now();
        int plainDeleted = 0;
        // Delete looks the id up as well, matching the GetObject and DeleteObject pair above.
        for (int32_t id : order) plainDeleted += plain.Delete(id);
        baselineSeconds += Seconds(start);
        // The counts show that each id was found once; the empty containers show that the name
        // entries went along with the records.
        if (!BenchCheck(state,
                        deleted == kObjects && db.GetObjectCount(eThings) == 0 &&
                            plainDeleted == kObjects && plain.byId.empty() &&
                            plain.byName.empty(),
                        "objects were not found or not deleted")) {
            break;
        }
    }
    state.counters["x_hash_map"] = seconds / baselineSeconds;
}
BENCHMARK(BM_DeleteObjects)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_FindById(benchmark::State& state) {
    TTestDatabase db;
    for (int i = 0; i < kObjects; ++i) db.Create(eThings);
    const std::vector<int32_t> ids = ShuffledIds(kLookups, 11);
    TQuorvellanObject found;
    size_t i = 0;
    int64_t hits = 0;
    TClockType::time_point start = TClockType::now();
    for (auto _ : state) {
        const int32_t id = ids[i++ % kLookups];
        // A hit needs the right object, not just any: the id is read back from the handle. Pass
        // 5000 uses entry 5000 - 4096 = 904.
        hits += db.GetObject({id, eThings}, found, false) && found.GetId().objectId == id;
    }
    double seconds = Seconds(start);

    TPlainIndex plain;
    int64_t plainHits = 0;
    start = TClockType::now();
    // Walks the same ids in the same order, for as many passes as the measured loop took.
    for (benchmark::IterationCount n = 0; n < state.iterations(); ++n) {
        const int32_t id = ids[n % kLookups];
        auto at = plain.byId.find(id);
        plainHits += at != plain.byId.end() && at->second->id == id;
    }
    const double plainSeconds = Seconds(start);
    // One hit per pass is required on both sides, so a ratio is never reported for lookups that
    // failed early.
    if (!BenchCheck(state, hits == int64_t(state.iterations()) && plainHits == hits,
                    "a lookup by id missed")) {
        return;
    }
    state.counters["x_hash_map"] = seconds / plainSeconds;
}
BENCHMARK(BM_FindById);

void BM_FindByName(benchmark::State& state) {
    TTestDatabase db;
    for (int i = 0; i < kObjects; ++i) db.Create(eThings).SetName(NameOf(i));
    const std::vector<int32_t> picks = ShuffledIds(kLookups, 13);
    std::vector<std::string> names;
    // The names are built beforehand, so that formatting strings is not part of a lookup's time.
    for (int32_t pick : picks) names.push_back(NameOf(pick));
    TQuorvellanObject found;
    // Keeps the cost of a first lookup by name out of the measured loop.
    db.FindObjectByName(names[0], eThings, found);
    size_t i = 0;
    int64_t hits = 0;
    TClockType::time_point start = TClockType::now();
    for (auto _ : state) {
        const std::string& name = names[i++ % kLookups];
        hits += db.FindObjectByName(name, eThings, found) && found.GetName() == name;
    }
    double seconds = Seconds(start);

    TPlainIndex plain;
    int64_t plainHits = 0;
    start = TClockType::now();
    for (benchmark::IterationCount n = 0; n < state.iterations(); ++n) {
        const std::string& name = names[n % kLookups];
        // Names are distinct here, so find has just one entry to return even though the map allows
        // duplicates.
        auto at = plain.byName.find(name);
        plainHits += at != plain.byName.end() && at->second->name == name;
    }
    const double plainSeconds = Seconds(start);
    if (!BenchCheck(state, hits == int64_t(state.iterations()) && plainHits == hits,
                    "a lookup by name missed")) {
        return;
    }
    state.counters["x_hash_map"] = seconds / plainSeconds;
}
BENCHMARK(BM_FindByName);

}  // namespace
