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
    struct TPointData {
        std::string name;
        TPoint position;
        int32_t size = -1;
        bool listed = true;  // in the way system's list of points, not only reached by relations
    };
    struct TLayout {
        std::vector<TPointData> points;
        std::vector<std::string> relations;
        std::vector<TPoint> border;
    };

    TWaySystemFixture() : m_waySystem(m_db.Create(eWaySystems, {}, -1)) {}
    explicit TWaySystemFixture(const TLayout& layout) : TWaySystemFixture() { Add(layout); }

    void Add(const TLayout& layout) {
        for (const TPointData& point : layout.points) AddPoint(point);
        for (const std::string& relation : layout.relations) AddRelation(relation);
        if (!layout.border.empty())
            m_waySystem.SetPoints(WaySystemBorder, layout.border, eWriteQuiet);
    }

    TQuorvellanObject AddPoint(const TPointData& layout) {
        TQuorvellanObject point = layout.listed ? m_db.Create(ePoints, m_waySystem, WaySystemPoints)
                                              : m_db.Create(ePoints, {}, -1);
        point.SetName(layout.name);
        point.SetPoint(PointPosition, layout.position, eWriteQuiet);
        point.SetInt(PointSize, layout.size, eWriteQuiet);
        m_points[layout.name] = point;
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
