#pragma once

#include "base/geometry.h"
#include "scene/managed_object/managed_object.h"

// One savegame slot of a savegame scene: its number and where it is shown. Only what the
// scene calls is here so far: it reads no savegame file yet, so it shows no thumbnail and
// no description.
class TMSavegame : public TManagedObject {
public:
    TMSavegame(bool isBookmark, int slotIndex, int thumbnailWidth, int thumbnailHeight)
        : TManagedObject(TQuorvellanObject()), m_isBookmark(isBookmark), m_slotIndex(slotIndex),
          m_thumbnailWidth(thumbnailWidth), m_thumbnailHeight(thumbnailHeight) {
        m_noApproach = true;
        m_noDefaultReaction = true;
        m_itemActionsAllowed = false;
    }

    int GetIndex() const { return m_slotIndex; }
    bool IsBookmark() const { return m_isBookmark; }
    void PlaceInArea(const TRect& area) { m_position = {area.x, area.y}; }
    void SetActive(bool active) override { m_active = active; }
    void Draw() override {}

private:
    bool m_isBookmark;
    int m_slotIndex;
    int m_thumbnailWidth;
    int m_thumbnailHeight;
};
