// Finding the shortest walk over generated way systems of 50, 500 and 5000 way points, beside
// a plain Dijkstra with std::priority_queue over the same relations from the same way point
// to the same target, in the same run: both walks must be equally long. Planning a whole
// walk from a point in the room, which also tests sight lines to choose where the walk
// leaves and joins the way points, is measured beside it and must end at the destination.
#include <benchmark/benchmark.h>

#include <algorithm>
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
#include "support/bench_check.h"
#include "support/game_test_database.h"

namespace {

using TClockType = std::chrono::steady_clock;

double Seconds(TClockType::time_point start) {
    return std::chrono::duration<double>(TClockType::now() - start).count();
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
                adjacency[i].push_back(
                    {m_index.at(relations[r].GetId().objectId),
                     TWayGraph::Length(from, relations[r].GetPoint(PointPosition))});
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

using TAdjacency = std::vector<std::vector<std::pair<int, int64_t>>>;

// The length of the walk found, or -1 when there is none.
struct TPlainWalk {
    std::vector<int> path;
    int64_t length = -1;
};

// The plain search: Dijkstra from the first way point with a priority queue of (distance,
// point), stopping at the target, then the walk read back through the predecessors.
TPlainWalk PlainDijkstra(const TAdjacency& adjacency, int from, int to) {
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
    TPlainWalk walk;
    if (distance[to] == INT64_MAX)
        return walk;
    walk.length = distance[to];
    for (int node = to; node != -1; node = previous[node]) walk.path.push_back(node);
    std::reverse(walk.path.begin(), walk.path.end());
    return walk;
}

// The length of the planner's walk over its way points, as planning measures it.
int64_t WalkLength(const TWaySystem& planner) {
    const std::vector<TTPoint> path = planner.GetPath();
    int64_t length = 0;
    for (size_t i = 1; i < path.size(); ++i) {
        length += TWayGraph::Length(path[i - 1].GetPoint(PointPosition),
                                    path[i].GetPoint(PointPosition));
    }
    return length;
}

void BM_ShortestPath(benchmark::State& state) {
    TGeneratedWaySystem generated(int(state.range(0)));
    TWaySystem planner;
    planner.Set(generated.WaySystem());
    const int from = planner.NearestWayPoint(generated.Start());
    const int to = planner.NearestWayPoint(generated.Destination());
    const TAdjacency adjacency = generated.Adjacency();
    double seconds = 0.0;
    double plainSeconds = 0.0;
    for (auto _ : state) {
        TClockType::time_point begin = TClockType::now();
        const bool found = planner.ShortestPath(from, to);
        seconds += Seconds(begin);
        begin = TClockType::now();
        const TPlainWalk plain = PlainDijkstra(adjacency, from, to);
        plainSeconds += Seconds(begin);
        const int64_t length = found ? WalkLength(planner) : -1;
        if (!BenchCheck(state, plain.length > 0 && length == plain.length,
                        "the planner's walk is " + std::to_string(length) +
                            " pixels long, Dijkstra's " + std::to_string(plain.length))) {
            return;
        }
        state.counters["path"] = double(plain.path.size());
    }
    state.counters["x_dijkstra"] = plainSeconds > 0 ? seconds / plainSeconds : 0;
}
BENCHMARK(BM_ShortestPath)->Arg(50)->Arg(500)->Arg(5000);

void BM_Plan(benchmark::State& state) {
    TGeneratedWaySystem generated(int(state.range(0)));
    TWaySystem planner;
    planner.Set(generated.WaySystem());
    const int target = planner.NearestWayPoint(generated.Destination());
    const TPoint start = generated.Start(), destination = generated.Destination();
    if (!BenchCheck(state, planner.IsBlocked(start, destination),
                    "the generated way system does not need a planned walk")) {
        return;
    }
    for (auto _ : state) {
        const bool planned = planner.Plan(target, start, destination);
        if (!BenchCheck(state, planned && planner.FinalDestination() == destination,
                        "the walk does not reach the destination")) {
            return;
        }
    }
    state.counters["path"] = double(planner.GetPath().size());
}
BENCHMARK(BM_Plan)->Arg(50)->Arg(500)->Arg(5000);

}  // namespace
