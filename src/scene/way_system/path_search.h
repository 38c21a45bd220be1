#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "scene/way_system/way_graph.h"

// Shortest walks over a way graph to one target point. Distances to the target are found
// outward from it along the relations taken backwards, only as far as a question needs.
// Among several shortest walks the chosen one is the first in this order: at every point
// the relations are tried by their Manhattan distance to the target, nearest first, and in
// stored order where that distance is equal.
class TPathSearch {
public:
    // Starts a search for walks to the target node of the graph, which must stay unchanged
    // while the search is used.
    void Start(const TWayGraph& graph, int32_t target);

    // Whether a walk leads from the node to the target.
    bool Reaches(int32_t node);

    // The chosen shortest walk from the node to the target, both ends included; empty when
    // there is none.
    void FirstShortestPath(int32_t from, std::vector<int32_t>& path);

private:
    enum : uint8_t {
        eSettled = 1,
        eOnPath = 2,
        eDeadEnd = 4,
    };
    // The distance of a node no walk has reached yet.
    static constexpr int64_t kUnreached = INT64_MAX;
    using TQueueEntry = std::pair<int64_t, int32_t>;  // distance, node
    // A point of the walk being built, with its candidates: those of the walk's last point
    // run from next to the end of m_candidates.
    struct TFrame {
        int32_t node;
        size_t begin;
        size_t next;
    };

    bool SettleNext();
    void SettleUpTo(int64_t distance);
    void PushFrame(int32_t node);
    int64_t ManhattanToTarget(int32_t node) const;
    bool Has(int32_t node, uint8_t flag) const { return m_flags[node] & flag; }
    // Only for nodes already reached: those are the ones reset by the next Start.
    void Mark(int32_t node, uint8_t flag) { m_flags[node] |= flag; }

    const TWayGraph* m_graph = nullptr;
    int32_t m_target = -1;
    std::vector<int64_t> m_distance;
    std::vector<uint8_t> m_flags;
    std::vector<int32_t> m_touched;    // the nodes reached, whose flags or distance are set
    std::vector<TQueueEntry> m_queue;  // a heap, nearest first
    std::vector<int32_t> m_candidates;
    std::vector<TFrame> m_frames;
};
