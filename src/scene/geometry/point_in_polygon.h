#pragma once

#include "base/geometry.h"
#include "scene/geometry/polygon_list.h"

// Whether the point lies inside the polygon, by the crossings of its row with the edges,
// worked out in single precision: a corner that only touches the row counts twice, one the
// row passes through once, an edge along the row adds its first corner. A point exactly on a
// crossing is outside, and so is every point of a polygon with fewer than three corners.
bool PointInPolygon(const TPoint& point, const TPolygon& polygon);

// Whether the point lies inside an odd number of the polygons.
bool PointInPolygons(const TPoint& point, const TPolygonList& polygons);
