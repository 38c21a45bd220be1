#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "base/geometry.h"
#include "model/table_classes/tt_scene.h"
#include "scene/geometry/polygon_list.h"
#include "scene/scale_table/scale_table.h"
#include "scene/way_system/path_search.h"
#include "scene/way_system/way_graph.h"

class TQuorvellanObject;

// A character's planner on the way system of its scene: a copy of the border that walks must
// not cross and of the way points with their relations, the path planned over them, the
// stepping along that path, and the character's scale table. Way points are named by their
// place in the way system's list of points.
class TWaySystem {
public:
    // Takes a copy of the way system (an empty handle gives an empty one) and forgets any
    // walk. True when the border has more than two points, separators counted: only then do
    // characters walk freely inside it.
    bool Set(const TQuorvellanObject& waySystem);

    size_t GetWayPointCount() const { return m_graph.WayPoints().size(); }
    const TTPoint& GetWayPoint(int index) const;
    const TPoint& GetWayPointPosition(int index) const;
    // The way point nearest to the point (the first of equally near ones), -1 when there is
    // none.
    int NearestWayPoint(const TPoint& point) const;
    // The position of the nearest way point; nothing when the way system has no way points,
    // so that a walk there can be refused instead of heading for (0, 0).
    std::optional<TPoint> NearestWayPointPosition(const TPoint& point) const;

    // Whether the straight segment from a to b crosses or touches the border.
    bool IsBlocked(const TPoint& a, const TPoint& b) const;
    // Whether relations lead from one way point to the other.
    bool IsConnected(int from, int to);
    // Plans the shortest walk over relations between two way points, both included (see
    // TPathSearch for the choice among equally short ones); false when there is none.
    bool ShortestPath(int from, int to);

    // Plans a walk from start over way points to the target way point and on to the
    // destination. A destination with a coordinate of -1 ends the walk at the target. The walk
    // begins at the nearest way point that start can see and that leads to the target, skips
    // ahead to the farthest planned way point start can see, and leaves the way points at the
    // first one that sees the destination (or ends at the last one when none does). False when
    // no such walk exists; the character then stays.
    bool Plan(int target, const TPoint& start, const TPoint& destination);
    // A straight walk to the destination.
    void SetDirect(const TPoint& destination);

    // Where the walk ends: the last way point of a walk ending at one ((-1, -1) when none is
    // planned), or the destination.
    TPoint FinalDestination() const;
    int DirectionToFinal(const TPoint& point) const;
    // The way points still to visit, the one walked to first.
    std::vector<TTPoint> GetPath() const;

    // Moves the position by the distance along the walk, never beyond the point it heads for:
    // what a step has left when it reaches a way point is dropped. Sets the direction when a
    // new leg starts and leaves it as it is otherwise. True on arrival.
    bool Step(double& x, double& y, int& newDirection, float distance);

    // The scale table for the number of rows, from the sized way points.
    void BuildScaleTable(int32_t rows);
    int32_t GetScaleRowCount() const { return m_scaleTable.GetCount(); }
    int16_t ScaleAt(const TPoint& point) const { return m_scaleTable.At(point.y); }

private:
    // Points of the whole int range lie up to 2^33 apart on each axis: the sum of the two
    // squares needs more than 64 bits.
    using TSquaredDistance = unsigned __int128;

    struct TCandidate {
        TSquaredDistance squaredDistance;
        int32_t index;  // in the list of way points
        bool operator>(const TCandidate& other) const;
    };

    void ResetWalk();
    int ChooseFirstWayPoint(const TPoint& start);
    // Seen from the start and leading to the target of the search.
    bool IsUsableFirst(int index, const TPoint& start);
    void SkipToFarthestVisible(const TPoint& start);
    bool LeaveForDestination(const TPoint& destination);
    TPoint Goal() const;
    bool IsWayPointIndex(int index) const;

    TScaleTable m_scaleTable;
    TPolygonList m_border;
    TWayGraph m_graph;
    TPathSearch m_search;
    std::vector<TCandidate> m_candidates;
    std::vector<int32_t> m_path;  // nodes of m_graph
    int m_pathIndex = -1;
    bool m_started = false;
    TPoint m_finalDestination;
    bool m_direct = false;
    bool m_endsAtWayPoint = true;
};
