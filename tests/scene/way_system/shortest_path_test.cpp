/*
 * Checks which walk TWaySystem chooses between two way points when only relations count and no
 * border is involved. A fixed graph covers hand-made cases such as ties, one-way relations and
 * unreachable points. Random graphs are then compared with a slow recursive search that reads the
 * same database objects, for each pair of listed points. In both parts Set has to come first,
 * because the planner works on the way points it copied, and an empty path stands for no
 * connection.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "model/core/quorvellan_object_list.h"
#include "scene/way_system/way_system.h"
#include "scene/way_system/way_system_fixture.h"

namespace {

using TSpec = TWaySystemFixture::TSpec;

// A diamond S-(N or M)-T of two equally long ways, with a longer way round through F, a
// one-way relation from T to G, and a point O only relations reach.
const TSpec kGraph = {{{"S", {0, 0}},
                       {"N", {30, -40}},
                       {"M", {30, 40}},
                       {"T", {60, 0}},
                       {"F", {0, 200}},
                       {"G", {100, 0}},
                       {"O", {0, -100}, -1, false},
                       {"Z", {500, 500}}},
                      {"S-N", "S-M", "N-T", "M-T", "S-F", "F-T", "T>G", "G>O", "O>S"},
                      {}};

// The path includes both ends, so a walk from a point to itself holds that one point. An empty
// path means that the two are not connected.
struct TPathCase {
    const char* from;
    const char* to;
    std::vector<std::string> path;
};

// Names the case in test listings.
void PrintTo(const TPathCase& c, std::ostream* out) {
    *out << c.from << " to " << c.to;
}

// S to T over N or M is 50 + 50 = 100 either way, and N is stored first. Over F it would be 200 +
// 208. The way back from G has to go through O, which the way system does not list, so the planner
// must also take in points found through relations.
const TPathCase kPathCases[] = {
    {"S", "S", {"S"}},
    {"S", "T", {"S", "N", "T"}},
    {"T", "S", {"T", "N", "S"}},
    {"F", "T", {"F", "T"}},
    {"S", "G", {"S", "N", "T", "G"}},
    {"G", "S", {"G", "O", "S"}},
    {"G", "T", {"G", "O", "S", "N", "T"}},
    {"S", "Z", {}},
    {"Z", "S", {}},
};

class ShortestPathTest : public ::testing::TestWithParam<TPathCase> {
protected:
    int Index(const std::string& name) const {
        for (size_t i = 0; i < m_planner.GetWayPointCount(); ++i) {
            if (m_planner.GetWayPoint(int(i)).GetName() == name)
                return int(i);
        }
        return -1;
    }

    TWaySystemFixture m_fixture{kGraph};
    TWaySystem m_planner;
};

TEST_P(ShortestPathTest, FollowsStoredRelationsOnly) {
    const TPathCase& c = GetParam();
    // Must run before Index, which searches the way points that Set copied.
    m_planner.Set(m_fixture.WaySystem());
    int from = Index(c.from), to = Index(c.to);
    EXPECT_EQ(m_planner.IsConnected(from, to), !c.path.empty()) << c.from << " to " << c.to;
    EXPECT_EQ(m_planner.ShortestPath(from, to), !c.path.empty()) << c.from << " to " << c.to;
    EXPECT_EQ(TWaySystemFixture::Names(m_planner.GetPath()), c.path) << c.from << " to " << c.to;
}

INSTANTIATE_TEST_SUITE_P(Graph, ShortestPathTest, ::testing::ValuesIn(kPathCases));

// The planner's choice made the plain way, read from the database: a depth-first search over
// the relations, nearest to the target first (stored order among equals), that keeps a new
// walk only when it is strictly shorter and abandons walks that cannot become so.
class TDepthFirstOracle {
public:
    // One object serves one Run: the best walk and its length are not reset afterwards.
    explicit TDepthFirstOracle(const TQuorvellanObject& target)
        : m_target(target), m_targetPosition(target.GetPoint(PointPosition)) {}

    // Returns the ids from start to target, both included, or an empty list when the target is
    // never reached.
    std::vector<TObjectId> Run(const TQuorvellanObject& from) {
        Visit(from, 0);
        return m_best;
    }

private:
    void Visit(const TQuorvellanObject& point, int64_t length) {
        TObjectId id = point.GetId();
        // A point already on the current walk ends this branch, which is what stops cycles,
        // including those of length 0. The return comes before the push, so the pop at the end
        // stays paired.
        if (std::find(m_stack.begin(), m_stack.end(), id) != m_stack.end())
            return;
        m_stack.push_back(id);
        if (point == m_target) {
            // Strictly shorter, so among equal walks the first one found stays. In the diamond N
            // gives 100, and M with another 100 does not replace it.
            if (!m_bestLength || length < *m_bestLength) {
                m_bestLength = length;
                m_best = m_stack;
            }
        } else if (!m_bestLength || length < *m_bestLength) {
            TQuorvellanObjectList list;
            point.GetLinks(PointRelations, 0, list);
            std::vector<TQuorvellanObject> relations;
            for (size_t i = 0; i < list.Count(); ++i) relations.push_back(list[i]);
            // The order decides ties, so the sort must be stable: relations equally far from the
            // target keep their stored order.
            std::stable_sort(relations.begin(), relations.end(),
                             [this](const TQuorvellanObject& a, const TQuorvellanObject& b) {
                                 return Manhattan(a) < Manhattan(b);
                             });
            TPoint p = point.GetPoint(PointPosition);
            for (const TQuorvellanObject& next : relations) {
                TPoint n = next.GetPoint(PointPosition);
                double dx = p.x - n.x, dy = p.y - n.y;
                // The fraction is cut off for each relation, not for the sum: two diagonals of
                // 1.41 count as 1 + 1 = 2. This decides which walks count as equally long.
                int64_t edge = int64_t(std::sqrt(dx * dx + dy * dy));
                // Lengths are never negative, so a walk that has reached the best length cannot
                // become shorter. Until the target is first found there is no limit.
                if (!m_bestLength || length + edge < *m_bestLength)
                    Visit(next, length + edge);
            }
        }
        m_stack.pop_back();
    }

    int64_t Manhattan(const TQuorvellanObject& point) const {
        TPoint p = point.GetPoint(PointPosition);
        return std::abs(p.x - m_targetPosition.x) + std::abs(p.y - m_targetPosition.y);
    }

    TQuorvellanObject m_target;
    TPoint m_targetPosition;
    std::vector<TObjectId> m_stack;
    std::vector<TObjectId> m_best;
    std::optional<int64_t> m_bestLength;
};

std::vector<TObjectId> Ids(const std::vector<TTPoint>& points) {
    std::vector<TObjectId> ids;
    for (const TTPoint& point : points) ids.push_back(point.GetId());
    return ids;
}

// Small random graphs on a small grid, so that equal lengths, equal Manhattan distances and
// way points on one spot (relations of length 0) are common.
TSpec RandomGraph(std::mt19937& random) {
    TSpec spec;
    int count = std::uniform_int_distribution<int>(2, 9)(random);
    std::uniform_int_distribution<int> coordinate(0, 12);
    for (int i = 0; i < count; ++i) {
        // Names run from a to i at most. The values in braces are drawn from left to right, so x
        // comes before y.
        spec.points.push_back(
            {std::string(1, char('a' + i)), {coordinate(random), coordinate(random)}});
    }
    // Each direction is drawn on its own, so one-way and two-way relations both occur. Pairs are
    // visited by rising index, which fixes the stored order that settles ties.
    std::bernoulli_distribution related(0.35);
    for (int i = 0; i < count; ++i) {
        for (int j = 0; j < count; ++j) {
            if (i != j && related(random))
                spec.relations.push_back(spec.points[i].name + ">" + spec.points[j].name);
        }
    }
    return spec;
}

TEST(ShortestPathOracleTest, ChoosesTheWalkTheDepthFirstSearchFinds) {
    // The fixed seed makes a failing graph repeatable with the same standard library; the
    // distributions may give other graphs with another one.
    std::mt19937 random(20261215);
    for (int graph = 0; graph < 300; ++graph) {
        TSpec spec = RandomGraph(random);
        TWaySystemFixture fixture(spec);
        TWaySystem planner;
        planner.Set(fixture.WaySystem());
        for (size_t from = 0; from < spec.points.size(); ++from) {
            for (size_t to = 0; to < spec.points.size(); ++to) {
                const TQuorvellanObject& target = fixture.PointNamed(spec.points[to].name);
                std::vector<TObjectId> expected =
                    TDepthFirstOracle(target).Run(fixture.PointNamed(spec.points[from].name));
                // Positions in spec.points serve as planner indices, which relies on the planner
                // keeping listed points in the order they were added. The planner is reused for
                // all pairs, so a failed search must also clear the path of the one before.
                planner.ShortestPath(int(from), int(to));
                ASSERT_EQ(Ids(planner.GetPath()), expected)
                    << "graph " << graph << ", from " << from << " to " << to;
                ASSERT_EQ(planner.IsConnected(int(from), int(to)), !expected.empty());
            }
        }
    }
}

}  // namespace
