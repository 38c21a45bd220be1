/*
 * Copies points and relations out of the database into arrays indexed by node number. Build
 * numbers the listed points, follows relations while the node array still grows, and then groups
 * the collected relations by their start and by their end. A node number stays valid only until
 * the next Build or Clear.
 */
#include "scene/way_system/way_graph.h"

#include <cmath>

#include "model/core/quorvellan_object_list.h"
#include "model/schema/game_schema_names.h"

namespace {

// The table goes into the upper half and the object into the lower, so table 2, object 5 gives
// 0x200000005. The step through uint32_t keeps a negative object id from spilling its sign into
// the table's half.
uint64_t KeyOf(const TObjectId& id) {
    return uint64_t(uint32_t(id.tableId)) << 32 | uint32_t(id.objectId);
}

}  // namespace

int64_t TWayGraph::Length(const TPoint& a, const TPoint& b) {
    double dx = double(int64_t(a.x) - b.x);
    double dy = double(int64_t(a.y) - b.y);
    // The fraction is dropped: a diagonal step of one pixel counts as 1.
    return static_cast<int64_t>(std::sqrt(dx * dx + dy * dy));
}

void TWayGraph::Clear() {
    m_nodes.clear();
    m_wayPoints.clear();
    m_outStart.assign(1, 0);
    m_out.clear();
    m_inStart.assign(1, 0);
    m_in.clear();
}

int32_t TWayGraph::NodeOf(const TQuorvellanObject& point, TNodeIndex& index) {
    // The next free number is only a proposal: emplace ignores it for a known point and yields the
    // number given before.
    auto [place, added] = index.emplace(KeyOf(point.GetId()), int32_t(m_nodes.size()));
    if (added) {
        TNode node;
        node.handle = TTPoint(point);
        node.position = point.GetPoint(PointPosition);
        node.size = point.GetInt(PointSize);
        m_nodes.push_back(node);
    }
    return place->second;
}

void TWayGraph::Build(const TQuorvellanObject& waySystem) {
    Clear();
    TNodeIndex index;
    TQuorvellanObjectList points;
    waySystem.GetLinks(WaySystemPoints, 0, points);
    for (size_t i = 0; i < points.Count(); ++i) {
        int32_t node = NodeOf(points[i], index);
        m_nodes[node].isWayPoint = true;
        m_wayPoints.push_back(node);
    }
    // Relations may lead to points the list does not name; they join as further nodes, whose
    // own relations are read in turn.
    std::vector<TRelation> relations;
    TQuorvellanObjectList targets;
    for (size_t node = 0; node < m_nodes.size(); ++node) {
        targets.Clear();
        TTPoint point = m_nodes[node].handle;
        point.GetLinks(PointRelations, 0, targets);
        for (size_t i = 0; i < targets.Count(); ++i)
            relations.push_back(TRelation{int32_t(node), NodeOf(targets[i], index)});
    }
    MakeEdgeLists(relations);
}

// Both directions as one array each, grouped by node, keeping the stored order of relations.
void TWayGraph::MakeEdgeLists(const std::vector<TRelation>& relations) {
    size_t count = m_nodes.size();
    m_outStart.assign(count + 1, 0);
    m_inStart.assign(count + 1, 0);
    for (const TRelation& relation : relations) {
        // Counting one place further on lets the running sum below turn counts into starts: for 2,
        // 0 and 1 relations the array goes from 0, 2, 0, 1 to 0, 2, 2, 3, and node 1 gets the
        // empty run from 2 to 2.
        ++m_outStart[relation.from + 1];
        ++m_inStart[relation.to + 1];
    }
    for (size_t node = 0; node < count; ++node) {
        m_outStart[node + 1] += m_outStart[node];
        m_inStart[node + 1] += m_inStart[node];
    }
    m_out.resize(relations.size());
    m_in.resize(relations.size());
    // Write positions are advanced in copies, since the start arrays must keep the bounds of the
    // runs.
    std::vector<size_t> outNext(m_outStart.begin(), m_outStart.end() - 1);
    std::vector<size_t> inNext(m_inStart.begin(), m_inStart.end() - 1);
    for (const TRelation& relation : relations) {
        int64_t length = Length(m_nodes[relation.from].position, m_nodes[relation.to].position);
        m_out[outNext[relation.from]++] = TEdge{relation.to, length};
        m_in[inNext[relation.to]++] = TEdge{relation.from, length};
    }
}
