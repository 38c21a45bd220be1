#pragma once

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "base/geometry.h"
#include "model/table_classes/tt_scene.h"

class TQuorvellanObject;

// A copy of a way system's points and their relations, taken when a character is put on the
// way system, so that planning reads plain arrays instead of the database. Nodes are the way
// points in stored order (each point once) followed by the points that only relations reach.
class TWayGraph {
public:
    // One relation: the point it leads to and its length in whole pixels.
    struct TEdge {
        int32_t node;
        int64_t length;
    };

    // Copies the way points of the way system; an empty handle gives an empty graph.
    void Build(const TQuorvellanObject& waySystem);
    void Clear();

    size_t NodeCount() const { return m_nodes.size(); }
    const TPoint& Position(int node) const { return m_nodes[node].position; }
    int32_t Size(int node) const { return m_nodes[node].size; }
    const TTPoint& Handle(int node) const { return m_nodes[node].handle; }
    bool IsWayPoint(int node) const { return m_nodes[node].isWayPoint; }

    // The way system's list of points in stored order, as nodes (a point listed twice
    // appears twice).
    const std::vector<int32_t>& WayPoints() const { return m_wayPoints; }

    // The relations stored at the node, in stored order, and those that lead to it.
    const TEdge* OutBegin(int node) const { return m_out.data() + m_outStart[node]; }
    const TEdge* OutEnd(int node) const { return m_out.data() + m_outStart[node + 1]; }
    const TEdge* InBegin(int node) const { return m_in.data() + m_inStart[node]; }
    const TEdge* InEnd(int node) const { return m_in.data() + m_inStart[node + 1]; }

    // The whole-pixel length of a walk between two points, as planning measures it.
    static int64_t Length(const TPoint& a, const TPoint& b);

private:
    struct TNode {
        TTPoint handle;
        TPoint position;
        int32_t size = -1;
        bool isWayPoint = false;
    };
    struct TRelation {
        int32_t from;
        int32_t to;
    };

    using TNodeIndex = std::unordered_map<uint64_t, int32_t>;

    int32_t NodeOf(const TQuorvellanObject& point, TNodeIndex& index);
    void MakeEdgeLists(const std::vector<TRelation>& relations);

    std::vector<TNode> m_nodes;
    std::vector<int32_t> m_wayPoints;
    std::vector<size_t> m_outStart;
    std::vector<TEdge> m_out;
    std::vector<size_t> m_inStart;
    std::vector<TEdge> m_in;
};
