#include "scene/way_system/path_search.h"

#include <algorithm>
#include <cstdlib>
#include <functional>

void TPathSearch::Start(const TWayGraph& graph, int32_t target) {
    if (m_graph != &graph || m_flags.size() != graph.NodeCount()) {
        m_flags.assign(graph.NodeCount(), 0);
        m_distance.assign(graph.NodeCount(), kUnreached);
        m_touched.clear();
    }
    for (int32_t node : m_touched) {
        m_flags[node] = 0;
        m_distance[node] = kUnreached;
    }
    m_touched.clear();
    m_queue.clear();
    m_graph = &graph;
    m_target = target;
    m_distance[target] = 0;
    m_touched.push_back(target);
    m_queue.push_back(TQueueEntry{0, target});
}

// Dijkstra's step on the reversed relations: the nearest queued node is settled and the
// nodes with a relation to it are queued or brought nearer. False once the queue is empty.
// A node is queued again only with a shorter distance, so an entry whose distance is not the
// node's is stale, and a settled node is never met again.
bool TPathSearch::SettleNext() {
    while (!m_queue.empty()) {
        std::pop_heap(m_queue.begin(), m_queue.end(), std::greater<>());
        auto [distance, node] = m_queue.back();
        m_queue.pop_back();
        if (distance != m_distance[node])
            continue;
        m_flags[node] |= eSettled;
        for (const TWayGraph::TEdge* edge = m_graph->InBegin(node); edge != m_graph->InEnd(node);
             ++edge) {
            int64_t through = distance + edge->length;
            int64_t& known = m_distance[edge->node];
            if (through >= known)
                continue;
            if (known == kUnreached)
                m_touched.push_back(edge->node);
            known = through;
            m_queue.push_back(TQueueEntry{through, edge->node});
            std::push_heap(m_queue.begin(), m_queue.end(), std::greater<>());
        }
        return true;
    }
    return false;
}

bool TPathSearch::Reaches(int32_t node) {
    while (!Has(node, eSettled) && SettleNext()) {
    }
    return Has(node, eSettled);
}

// Settles every node whose distance is at most the given one, so that each of them shows its
// final distance.
void TPathSearch::SettleUpTo(int64_t distance) {
    while (!m_queue.empty() && m_queue.front().first <= distance) SettleNext();
}

int64_t TPathSearch::ManhattanToTarget(int32_t node) const {
    const TPoint& a = m_graph->Position(node);
    const TPoint& t = m_graph->Position(m_target);
    return std::llabs(int64_t(a.x) - t.x) + std::llabs(int64_t(a.y) - t.y);
}

// The candidates of a point are the relations that begin a shortest walk from it: their end
// is settled and its distance plus the relation's length is the point's distance.
void TPathSearch::PushFrame(int32_t node) {
    Mark(node, eOnPath);
    size_t begin = m_candidates.size();
    int64_t distance = m_distance[node];
    for (const TWayGraph::TEdge* edge = m_graph->OutBegin(node); edge != m_graph->OutEnd(node);
         ++edge) {
        if (Has(edge->node, eSettled) && m_distance[edge->node] + edge->length == distance)
            m_candidates.push_back(edge->node);
    }
    // Insertion keeps equal distances in stored order; a point has only a few candidates.
    for (size_t i = begin + 1; i < m_candidates.size(); ++i) {
        int32_t candidate = m_candidates[i];
        int64_t key = ManhattanToTarget(candidate);
        size_t j = i;
        for (; j > begin && ManhattanToTarget(m_candidates[j - 1]) > key; --j)
            m_candidates[j] = m_candidates[j - 1];
        m_candidates[j] = candidate;
    }
    m_frames.push_back(TFrame{node, begin, begin});
}

// A depth-first walk over the candidates in their order. Points of equal distance (way points
// on one spot) can lead back into the walk; a point that found no way on is not tried again,
// which cannot lose a walk that the order would have reached.
void TPathSearch::FirstShortestPath(int32_t from, std::vector<int32_t>& path) {
    path.clear();
    if (!Reaches(from))
        return;
    SettleUpTo(m_distance[from]);
    m_candidates.clear();
    m_frames.clear();
    PushFrame(from);
    while (!m_frames.empty() && m_frames.back().node != m_target) {
        TFrame& top = m_frames.back();
        if (top.next < m_candidates.size()) {
            int32_t next = m_candidates[top.next++];
            if (!Has(next, eOnPath) && !Has(next, eDeadEnd))
                PushFrame(next);
            continue;
        }
        Mark(top.node, eDeadEnd);
        m_flags[top.node] &= ~eOnPath;
        m_candidates.resize(top.begin);
        m_frames.pop_back();
    }
    for (const TFrame& frame : m_frames) path.push_back(frame.node);
}
