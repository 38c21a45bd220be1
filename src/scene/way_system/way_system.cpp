/*
 * Plans a walk over the way graph, with the border polygons deciding which straight lines are
 * open. Set loads graph and border; Plan then picks a first way point, takes the shortest path to
 * the target and shortens it at both ends, while SetDirect plans one straight leg without way
 * points. The result lies in the path, its index and the flags for the direct leg and the kind of
 * ending, which Step follows and changes. Callers name way points by their index in the stored
 * list, but the path holds node numbers.
 */
#include "scene/way_system/way_system.h"

#include <algorithm>
#include <cstdlib>
#include <functional>

#include "model/core/quorvellan_object.h"
#include "model/schema/game_schema_names.h"
#include "scene/geometry/angle.h"
#include "scene/geometry/segments.h"

namespace {

// Differences of 32-bit coordinates can reach 2^32 - 1, and the sum of two such squares no longer
// fits 64 bits.
unsigned __int128 SquaredDistance(const TPoint& a, const TPoint& b) {
    const uint64_t dx = uint64_t(std::llabs(int64_t(a.x) - b.x));
    const uint64_t dy = uint64_t(std::llabs(int64_t(a.y) - b.y));
    return (unsigned __int128)(dx)*dx + (unsigned __int128)(dy)*dy;
}

}  // namespace

bool TWaySystem::TCandidate::operator>(const TCandidate& other) const {
    if (squaredDistance != other.squaredDistance)
        return squaredDistance > other.squaredDistance;
    // Equal distances are ordered by index, which matches NearestWayPoint, where the first of them
    // wins.
    return index > other.index;
}

bool TWaySystem::Set(const TQuorvellanObject& waySystem) {
    m_graph.Build(waySystem);
    std::vector<TPoint> border;
    waySystem.GetPoints(WaySystemBorder, border);
    SplitPolygons(border, m_border);
    // An earlier path holds node numbers of the old graph, so it must not outlive the rebuild.
    ResetWalk();
    m_endsAtWayPoint = true;
    m_finalDestination = TPoint{};
    return border.size() > 2;
}

// The kind of ending and the final destination are left as they were; a caller that plans anew has
// to set them. With the index at -1 and no direct leg, Step reports the walk as finished at once.
void TWaySystem::ResetWalk() {
    m_path.clear();
    m_pathIndex = -1;
    m_started = false;
    m_direct = false;
}

bool TWaySystem::IsWayPointIndex(int index) const {
    return index >= 0 && size_t(index) < GetWayPointCount();
}

// The index must be in range, as IsWayPointIndex tells. Index and node differ once a point is
// listed twice: in the list A, A, B the index 2 is node 1.
const TTPoint& TWaySystem::GetWayPoint(int index) const {
    return m_graph.Handle(m_graph.WayPoints()[index]);
}

const TPoint& TWaySystem::GetWayPointPosition(int index) const {
    return m_graph.Position(m_graph.WayPoints()[index]);
}

// The border plays no part here, so the result may be out of sight. Without way points it is -1.
int TWaySystem::NearestWayPoint(const TPoint& point) const {
    int nearest = -1;
    TSquaredDistance best = 0;
    for (int i = 0; i < int(GetWayPointCount()); ++i) {
        const TSquaredDistance distance = SquaredDistance(point, GetWayPointPosition(i));
        if (nearest == -1 || distance < best) {
            nearest = i;
            best = distance;
        }
    }
    return nearest;
}

std::optional<TPoint> TWaySystem::NearestWayPointPosition(const TPoint& point) const {
    int nearest = NearestWayPoint(point);
    if (nearest == -1)
        return std::nullopt;
    return GetWayPointPosition(nearest);
}

bool TWaySystem::IsBlocked(const TPoint& a, const TPoint& b) const {
    return SegmentCrossesPolygons(a, b, m_border);
}

// Relations count only in their stored direction, so the answer can differ with the ends swapped.
// The planned walk stays, but the search is started anew for another target.
bool TWaySystem::IsConnected(int from, int to) {
    if (!IsWayPointIndex(from) || !IsWayPointIndex(to))
        return false;
    m_search.Start(m_graph, m_graph.WayPoints()[to]);
    return m_search.Reaches(m_graph.WayPoints()[from]);
}

// The path index stays at -1, so the path can be read through GetPath while Step does not walk it.
// Equal ends give a path of one point.
bool TWaySystem::ShortestPath(int from, int to) {
    ResetWalk();
    if (!IsWayPointIndex(from) || !IsWayPointIndex(to))
        return false;
    m_search.Start(m_graph, m_graph.WayPoints()[to]);
    m_search.FirstShortestPath(m_graph.WayPoints()[from], m_path);
    return !m_path.empty();
}

bool TWaySystem::Plan(int target, const TPoint& start, const TPoint& destination) {
    ResetWalk();
    if (!IsWayPointIndex(target))
        return false;
    // The search must be aimed at the target before the first way point is chosen, because that
    // choice asks it which points reach the target.
    m_search.Start(m_graph, m_graph.WayPoints()[target]);
    int first = ChooseFirstWayPoint(start);
    if (first == -1)
        return false;
    m_search.FirstShortestPath(m_graph.WayPoints()[first], m_path);
    SkipToFarthestVisible(start);
    m_pathIndex = 0;
    // A -1 in either coordinate means that no destination is given and the walk ends at the target
    // way point. The path can be empty here when the start already stands on that point.
    if (destination.x == -1 || destination.y == -1) {
        m_endsAtWayPoint = true;
        return !m_path.empty();
    }
    if (m_path.empty()) {
        m_endsAtWayPoint = false;
        return false;
    }
    return LeaveForDestination(destination);
}

// The nearest way point that the start can see, the first of equally near ones. When it
// leads nowhere near the target, the next nearest visible one that does is taken, so that a
// way point of a separate group of relations does not stop the walk. The nearest is nearly
// always the one, so the others are put in order only when it is not.
int TWaySystem::ChooseFirstWayPoint(const TPoint& start) {
    const int nearest = NearestWayPoint(start);
    if (nearest == -1)
        return -1;
    if (IsUsableFirst(nearest, start))
        return nearest;
    m_candidates.clear();
    for (int i = 0; i < int(GetWayPointCount()); ++i) {
        if (i != nearest)
            m_candidates.push_back(TCandidate{SquaredDistance(start, GetWayPointPosition(i)), i});
    }
    // Building the heap takes linear time, and only the candidates really tried cost a pop, so an
    // early hit avoids a full sort.
    std::make_heap(m_candidates.begin(), m_candidates.end(), std::greater<>());
    while (!m_candidates.empty()) {
        std::pop_heap(m_candidates.begin(), m_candidates.end(), std::greater<>());
        int index = m_candidates.back().index;
        m_candidates.pop_back();
        if (IsUsableFirst(index, start))
            return index;
    }
    return -1;
}

bool TWaySystem::IsUsableFirst(int index, const TPoint& start) {
    // Sight is tested first, so the search spreads only for visible points. What it has settled is
    // kept for the next candidate.
    return !IsBlocked(start, GetWayPointPosition(index)) &&
           m_search.Reaches(m_graph.WayPoints()[index]);
}

// The walk heads straight for the farthest planned way point that the start can see, and
// does not begin with the spot it stands on.
void TWaySystem::SkipToFarthestVisible(const TPoint& start) {
    // Runs from the last index down to 1; index 0 would remove nothing. If index 3 is the farthest
    // one seen, points 0 to 2 go. Points known only through relations are passed over as a first
    // goal.
    for (size_t j = m_path.size(); j-- > 1;) {
        int32_t node = m_path[j];
        if (m_graph.IsWayPoint(node) && !IsBlocked(start, m_graph.Position(node))) {
            m_path.erase(m_path.begin(), m_path.begin() + j);
            break;
        }
    }
    if (!m_path.empty() && m_graph.Position(m_path.front()) == start)
        m_path.erase(m_path.begin());
}

// The walk leaves the way points at the first one that sees the destination; when none
// does, it ends at the last one, as near as the border allows.
bool TWaySystem::LeaveForDestination(const TPoint& destination) {
    m_endsAtWayPoint = true;
    for (size_t k = 0; k < m_path.size(); ++k) {
        if (!IsBlocked(m_graph.Position(m_path[k]), destination)) {
            m_endsAtWayPoint = false;
            m_finalDestination = destination;
            // The point that sees the destination stays as the last one, and Step begins the
            // straight leg there: with k at 1, two points remain.
            m_path.resize(k + 1);
            break;
        }
    }
    return true;
}

void TWaySystem::SetDirect(const TPoint& destination) {
    ResetWalk();
    m_endsAtWayPoint = false;
    m_direct = true;
    m_finalDestination = destination;
}

TPoint TWaySystem::FinalDestination() const {
    if (!m_endsAtWayPoint)
        return m_finalDestination;
    // Without a path there is no end point, and (-1, -1) stands for that.
    if (m_path.empty())
        return TPoint{-1, -1};
    return m_graph.Position(m_path.back());
}

int TWaySystem::DirectionToFinal(const TPoint& point) const {
    TPoint final = FinalDestination();
    return Angle(float(int64_t(final.x) - point.x), float(int64_t(final.y) - point.y));
}

// Gives the path as shortened by Plan, including points already passed, since walking moves only
// the index.
std::vector<TTPoint> TWaySystem::GetPath() const {
    std::vector<TTPoint> path;
    for (int32_t node : m_path) path.push_back(m_graph.Handle(node));
    return path;
}

void TWaySystem::BuildScaleTable(int32_t rows) {
    m_scaleTable.Resize(rows);
    std::vector<TScaleTable::TSizedRow> points;
    // Only listed way points supply rows, each with its y and size; points reached through
    // relations alone do not count.
    for (int32_t node : m_graph.WayPoints())
        points.push_back(TScaleTable::TSizedRow{m_graph.Position(node).y, m_graph.Size(node)});
    m_scaleTable.Build(points);
}
