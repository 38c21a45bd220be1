#pragma once

#include "base/geometry.h"
#include "model/core/quorvellan_object.h"
#include "scene/geometry/polygon_list.h"

// The runtime object of one action area of a scene: a polygonal region whose area actions
// start when a character walks into or out of it.
class TSceneActionArea : public TQuorvellanObject {
public:
    explicit TSceneActionArea(const TQuorvellanObject& area);
    ~TSceneActionArea() override = default;

    bool Contains(TPoint point) const;
    // Whether one of its area actions is for the character, which must stand on the shown
    // scene unless the area is marked to run always.
    bool AppliesTo(const TQuorvellanObject& character) const;
    bool IsExecutedAlways() const { return m_executeAlways; }
    const TRect& GetRect() const { return m_boundingRect; }

private:
    TPolygonList m_polygons;
    TRect m_boundingRect;
    bool m_executeAlways = false;
};
