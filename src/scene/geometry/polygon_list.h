#pragma once

#include <cstddef>
#include <vector>

#include "base/geometry.h"

// The corners of one polygon in stored order; the last corner joins the first.
using TPolygon = std::vector<TPoint>;

// The polygons of one border or outline, in stored order. A point is inside the list when it
// lies inside an odd number of them, so overlapping polygons cut holes into each other.
class TPolygonList {
public:
    void Add(TPolygon polygon) { m_polygons.push_back(std::move(polygon)); }
    void Clear() { m_polygons.clear(); }

    bool IsEmpty() const { return m_polygons.empty(); }
    size_t Count() const { return m_polygons.size(); }
    const TPolygon& operator[](size_t index) const { return m_polygons[index]; }
    TPolygon& operator[](size_t index) { return m_polygons[index]; }
    std::vector<TPolygon>::const_iterator begin() const { return m_polygons.begin(); }
    std::vector<TPolygon>::const_iterator end() const { return m_polygons.end(); }

private:
    std::vector<TPolygon> m_polygons;
};

// Splits a stored point list at the polygon separator into the output (which is emptied
// first). Separators in a row make nothing. False when a polygon has only one or two
// corners; such polygons are kept in the output all the same.
bool SplitPolygons(const std::vector<TPoint>& points, TPolygonList& output);

// The smallest rectangle holding every corner, its right and bottom corners included;
// (0, 0, 0, 0) without corners. A size too large for 32 bits is cut to the largest one.
TRect GetPolygonsRect(const TPolygonList& polygons);
