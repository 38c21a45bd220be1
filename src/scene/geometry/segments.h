#pragma once

#include "base/geometry.h"
#include "scene/geometry/polygon_list.h"

// Which side of the line from a to b the point c lies on: 1 and -1 for the two sides, 0 on
// the line. Exact for all 32-bit coordinates.
int Orientation(const TPoint& a, const TPoint& b, const TPoint& c);

// Whether the segments a-b and c-d meet. A segment that only touches the other one (an end
// on the other segment) meets it; collinear segments never do, even when they overlap.
bool SegmentsCross(const TPoint& a, const TPoint& b, const TPoint& c, const TPoint& d);

// Whether the segment a-b meets an edge of the closed polygon, the closing edge included.
bool SegmentCrossesPolygon(const TPoint& a, const TPoint& b, const TPolygon& polygon);
bool SegmentCrossesPolygons(const TPoint& a, const TPoint& b, const TPolygonList& polygons);
