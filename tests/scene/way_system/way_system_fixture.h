#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "base/geometry.h"
#include "model/core/quorvellan_object.h"
#include "model/schema/game_schema_names.h"
#include "model/table_classes/tt_scene.h"
#include "support/game_test_database.h"

// A way system made for one test in a game database of its own: named way points with
// positions and sizes, relations written as "A>B" (one way) or "A-B" (both ways), and a
// border.
class TWaySystemFixture {
public:
    struct TPointSpec {
        std::string name;
        TPoint position;
        int32_t size = -1;
        bool listed = true;  // in the way system's list of points, not only reached by relations
    };
    struct TSpec {
        std::vector<TPointSpec> points;
        std::vector<std::string> relations;
        std::vector<TPoint> border;
    };

    TWaySystemFixture() : m_waySystem(m_db.Create(eWaySystems, {}, -1)) {}
    explicit TWaySystemFixture(const TSpec& spec) : TWaySystemFixture() { Add(spec); }

    void Add(const TSpec& spec) {
        for (const TPointSpec& point : spec.points) AddPoint(point);
        for (const std::string& relation : spec.relations) AddRelation(relation);
        if (!spec.border.empty())
            m_waySystem.SetPoints(WaySystemBorder, spec.border, eWriteQuiet);
    }

    TQuorvellanObject AddPoint(const TPointSpec& spec) {
        TQuorvellanObject point = spec.listed ? m_db.Create(ePoints, m_waySystem, WaySystemPoints)
                                              : m_db.Create(ePoints, {}, -1);
        point.SetName(spec.name);
        point.SetPoint(PointPosition, spec.position, eWriteQuiet);
        point.SetInt(PointSize, spec.size, eWriteQuiet);
        m_points[spec.name] = point;
        return point;
    }

    // "A>B" lets A lead to B; "A-B" also B to A.
    void AddRelation(const std::string& relation) {
        size_t mark = relation.find_first_of(">-");
        TQuorvellanObject& from = m_points.at(relation.substr(0, mark));
        TQuorvellanObject& to = m_points.at(relation.substr(mark + 1));
        from.SetLink(PointRelations, to, false);
        if (relation[mark] == '-')
            to.SetLink(PointRelations, from, false);
    }

    const TQuorvellanObject& WaySystem() const { return m_waySystem; }
    TQuorvellanObject& PointNamed(const std::string& name) { return m_points.at(name); }
    TGameTestDatabase& Database() { return m_db; }

    static std::vector<std::string> Names(const std::vector<TTPoint>& points) {
        std::vector<std::string> names;
        for (const TTPoint& point : points) names.push_back(point.GetName());
        return names;
    }

private:
    TGameTestDatabase m_db;
    TQuorvellanObject m_waySystem;
    std::map<std::string, TQuorvellanObject> m_points;
};
