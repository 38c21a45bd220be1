/*
 * Turns the border points of an area into polygons when the object is made and answers from them
 * whether a point lies inside. The rectangle and the run-always flag are also taken once, so later
 * changes in the model do not reach them. AppliesTo, in contrast, reads the shown scene and the
 * area actions from the model at each call.
 */
#include "scene/action_areas/scene_action_area.h"

#include "base/log.h"
#include "model/core/quorvellan_object_list.h"
#include "model/database/quorvellan.h"
#include "model/schema/game_schema_names.h"
#include "scene/geometry/point_in_polygon.h"

TSceneActionArea::TSceneActionArea(const TQuorvellanObject& area) : TQuorvellanObject(area) {
    std::vector<TPoint> points;
    GetPoints(ActionAreaPolygon, points);
    if (!SplitPolygons(points, m_polygons)) {
        LogWarning("Illegal polygon border for action area '%s' (id: %d)", GetName(),
                   GetId().objectId);
    }
    m_boundingRect = GetPolygonsRect(m_polygons);
    TQuorvellanObjectList actions;
    GetLinks(ActionAreaActions, 0, actions);
    // One action marked this way is enough for the whole area.
    for (size_t i = 0; i < actions.Count() && !m_executeAlways; ++i) {
        m_executeAlways = actions[i].GetBool(AreaActionExecuteAlways);
    }
}

bool TSceneActionArea::Contains(TPoint point) const {
    const TRect& r = m_boundingRect;
    // The right and bottom edges lie outside: x 10 with width 5 covers 10 to 14. The sums are
    // 64-bit so that they cannot overflow.
    const bool inRect = point.x >= r.x && point.y >= r.y &&
                        int64_t(point.x) < int64_t(r.x) + r.width &&
                        int64_t(point.y) < int64_t(r.y) + r.height;
    return inRect && PointInPolygons(point, m_polygons);
}

bool TSceneActionArea::AppliesTo(const TQuorvellanObject& character) const {
    if (!m_executeAlways) {
        const TQuorvellanObject shown =
            GetModel() ? GetModel()->GetGameObject().GetLink(GameCurrentScene) : TQuorvellanObject();
        if (shown.IsEmpty() || !(character.GetLink(CharacterScene) == shown)) return false;
    }
    TQuorvellanObjectList actions;
    GetLinks(ActionAreaActions, 0, actions);
    for (size_t i = 0; i < actions.Count(); ++i) {
        const TQuorvellanObject forWhom = actions[i].GetLink(AreaActionCharacter);
        // An action without a character is for everybody; an area without actions is for nobody.
        if (forWhom.IsAnyObject() || forWhom.IsEmpty() || forWhom == character) return true;
    }
    return false;
}
