#include <cmath>

#include "scene/geometry/angle.h"
#include "scene/way_system/way_system.h"

namespace {

bool IsAt(const TPoint& point, double x, double y) {
    return point.x == std::trunc(x) && point.y == std::trunc(y);
}

}  // namespace

TPoint TWaySystem::Goal() const {
    return m_direct ? m_finalDestination : m_graph.Position(m_path[m_pathIndex]);
}

bool TWaySystem::Step(double& x, double& y, int& newDirection, float distance) {
    // Nothing planned (no Plan or SetDirect since the last Set): there is nowhere to go.
    if (!m_direct && (m_pathIndex < 0 || size_t(m_pathIndex) >= m_path.size()))
        return true;
    bool lastWayPoint = m_pathIndex + 1 >= int(m_path.size());
    TPoint goal = Goal();
    bool newLeg = false;
    if (IsAt(goal, x, y)) {
        if (!lastWayPoint) {
            ++m_pathIndex;
            lastWayPoint = m_pathIndex + 1 >= int(m_path.size());
            goal = Goal();
        }
        newLeg = true;
    }
    if (newLeg || !m_started)
        newDirection = Angle(float(goal.x - x), float(goal.y - y));

    float dx = float(goal.x - x);
    float dy = float(goal.y - y);
    float length = std::sqrt(dx * dx + dy * dy);
    float factor = length > 0 ? distance / length : 0;
    x += dx * factor;
    y += dy * factor;
    bool reached = (dx > 0 && goal.x <= x) || (dx < 0 && goal.x >= x) || (dy > 0 && goal.y <= y) ||
                   (dy < 0 && goal.y >= y) || (dx == 0 && dy == 0);
    if (!reached) {
        m_started = true;
        return false;
    }
    // A step never passes its goal: what is left of it is dropped.
    x = goal.x;
    y = goal.y;
    if (!lastWayPoint) {
        m_started = true;
        return false;
    }
    if (m_endsAtWayPoint || IsAt(m_finalDestination, x, y))
        return true;
    // The last way point sees the destination: the final, straight leg begins.
    m_direct = true;
    m_started = false;
    return false;
}
