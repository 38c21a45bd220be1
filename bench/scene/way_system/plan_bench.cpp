// Planning a walk over generated way systems of 50, 500 and 5000 way points, beside a plain
// Dijkstra with std::priority_queue over the same relations from the same first way point
// to the same target, in the same run.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <functional>
#include <queue>
#include <random>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "model/core/quorvellan_object_list.h"
#include "model/schema/game_schema_names.h"
#include "scene/way_system/way_system.h"
#include "support/game_test_database.h"

namespace {

using TClockType = std::chrono::steady_clock;

double Seconds(TClockType::time_point start) {
    return std::chrono::duration<double>(TClockType::now() - start).count();
}

template <class Baseline>
void ReportRatio(benchmark::State& state, const char* name, double seconds, Baseline&& baseline) {
    TClockType::time_point start = TClockType::now();
    for (benchmark::IterationCount i = 0; i < state.iterations(); ++i) baseline();
    double baselineSeconds = Seconds(start);
    state.counters[name] = baselineSeconds > 0 ? seconds / baselineSeconds : 0;
}

constexpr int kSpacing = 20;
constexpr TPoint kSeparator{-10000, -10000};

// A grid of way points in a room, each related both ways to its right and lower neighbours
// (a tenth of them left out at random), with a wall down the middle from above the room to
// just above the last full row: a walk from the top left to the top right goes round it.
class TGeneratedWaySystem {
public:
    explicit TGeneratedWaySystem(int count) : m_columns(int(std::ceil(std::sqrt(double(count))))) {
        m_gapRow = count / m_columns - 1;
        m_waySystem = m_db.Create(eWaySystems, {}, -1);
        std::mt19937 random(count);
        std::uniform_int_distribution<int> jitter(-4, 4);
        for (int i = 0; i < count; ++i) {
            TQuorvellanObject point = m_db.Create(ePoints, m_waySystem, WaySystemPoints);
            TPoint position{kSpacing + (i % m_columns) * kSpacing + jitter(random),
                            kSpacing + (i / m_columns) * kSpacing + jitter(random)};
            point.SetPoint(PointPosition, position, eWriteQuiet);
            m_index[point.GetId().objectId] = i;
            m_points.push_back(point);
        }
        std::bernoulli_distribution kept(0.9);
        for (int i = 0; i < count; ++i) {
            int column = i % m_columns, row = i / m_columns;
            bool acrossWall = column == m_columns / 2 - 1;
            if (column + 1 < m_columns && i + 1 < count &&
                (acrossWall ? row == m_gapRow : kept(random)))
                Relate(i, i + 1);
            if (i + m_columns < count && kept(random))
                Relate(i, i + m_columns);
        }
        int rows = (count + m_columns - 1) / m_columns;
        int width = (m_columns + 1) * kSpacing, height = (rows + 1) * kSpacing;
        int wallX = kSpacing / 2 + (m_columns / 2) * kSpacing;
        int wallBottom = kSpacing / 2 + m_gapRow * kSpacing;
        m_waySystem.SetPoints(WaySystemBorder,
                              {{0, 0},
                               {width, 0},
                               {width, height},
                               {0, height},
                               kSeparator,
                               {wallX - 2, -kSpacing},
                               {wallX + 2, -kSpacing},
                               {wallX + 2, wallBottom},
                               {wallX - 2, wallBottom}},
                              eWriteQuiet);
        m_start = {kSpacing / 2, kSpacing / 2};
        m_destination = {width - kSpacing / 2, kSpacing / 2};
    }

    const TQuorvellanObject& WaySystem() const { return m_waySystem; }
    TPoint Start() const { return m_start; }
    TPoint Destination() const { return m_destination; }

    // The relations as plain adjacency lists, in the way points' stored order.
    std::vector<std::vector<std::pair<int, int64_t>>> Adjacency() const {
        std::vector<std::vector<std::pair<int, int64_t>>> adjacency(m_points.size());
        for (size_t i = 0; i < m_points.size(); ++i) {
            TQuorvellanObjectList relations;
            m_points[i].GetLinks(PointRelations, 0, relations);
            TPoint from = m_points[i].GetPoint(PointPosition);
            for (size_t r = 0; r < relations.Count(); ++r) {
                TPoint to = relations[r].GetPoint(PointPosition);
                double dx = from.x - to.x, dy = from.y - to.y;
                adjacency[i].push_back({m_index.at(relations[r].GetId().objectId),
                                        int64_t(std::sqrt(dx * dx + dy * dy))});
            }
        }
        return adjacency;
    }

private:
    void Relate(int a, int b) {
        m_points[a].SetLink(PointRelations, m_points[b], false);
        m_points[b].SetLink(PointRelations, m_points[a], false);
    }

    TGameTestDatabase m_db;
    TQuorvellanObject m_waySystem;
    std::vector<TQuorvellanObject> m_points;
    std::unordered_map<int32_t, int> m_index;  // way point by object id
    int m_columns;
    int m_gapRow;
    TPoint m_start;
    TPoint m_destination;
};

// The plain search: Dijkstra from the first way point with a priority queue of (distance,
// point), stopping at the target, then the walk read back through the predecessors.
std::vector<int> PlainDijkstra(const std::vector<std::vector<std::pair<int, int64_t>>>& adjacency,
                               int from, int to) {
    std::vector<int64_t> distance(adjacency.size(), INT64_MAX);
    std::vector<int> previous(adjacency.size(), -1);
    using TEntry = std::pair<int64_t, int>;
    std::priority_queue<TEntry, std::vector<TEntry>, std::greater<>> queue;
    distance[from] = 0;
    queue.push({0, from});
    while (!queue.empty()) {
        auto [d, node] = queue.top();
        queue.pop();
        if (d != distance[node])
            continue;
        if (node == to)
            break;
        for (auto [next, length] : adjacency[node]) {
            if (d + length < distance[next]) {
                distance[next] = d + length;
                previous[next] = node;
                queue.push({d + length, next});
            }
        }
    }
    std::vector<int> path;
    if (distance[to] == INT64_MAX)
        return path;
    for (int node = to; node != -1; node = previous[node]) path.push_back(node);
    return {path.rbegin(), path.rend()};
}

void BM_Plan(benchmark::State& state) {
    TGeneratedWaySystem generated(int(state.range(0)));
    TWaySystem planner;
    planner.Set(generated.WaySystem());
    int target = planner.NearestWayPoint(generated.Destination());
    TPoint start = generated.Start(), destination = generated.Destination();
    if (!planner.IsBlocked(start, destination) || !planner.Plan(target, start, destination)) {
        state.SkipWithError("the generated way system does not need a planned walk");
        return;
    }
    TClockType::time_point begin = TClockType::now();
    for (auto _ : state) benchmark::DoNotOptimize(planner.Plan(target, start, destination));
    double seconds = Seconds(begin);
    state.counters["path"] = double(planner.GetPath().size());

    std::vector<std::vector<std::pair<int, int64_t>>> adjacency = generated.Adjacency();
    int first = planner.NearestWayPoint(start);
    ReportRatio(state, "x_dijkstra", seconds,
                [&] { benchmark::DoNotOptimize(PlainDijkstra(adjacency, first, target)); });
}
BENCHMARK(BM_Plan)->Arg(50)->Arg(500)->Arg(5000);

}  // namespace
