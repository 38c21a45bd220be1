#pragma once

#include "scene/managed_object/managed_object.h"

// The clickable rectangle of a savegame scene in which one savegame slot is shown.
class TMSavegameArea : public TManagedObject {
public:
    explicit TMSavegameArea(const TRect& area) : TManagedObject(TQuorvellanObject()) {
        m_boundingRect = area;
        m_noApproach = true;
        m_noDefaultReaction = true;
        m_itemActionsAllowed = false;
    }

    bool ContainsPoint(TPoint point) override {
        const TRect& r = m_boundingRect;
        return m_active && point.x >= r.x && point.y >= r.y &&
               int64_t(point.x) < int64_t(r.x) + r.width &&
               int64_t(point.y) < int64_t(r.y) + r.height;
    }
};
