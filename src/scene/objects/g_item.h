#pragma once

#include "base/geometry.h"
#include "scene/objects/m_object.h"

// An object shown in an inventory interface or hanging on the cursor, always drawn centred
// on its drag position. Clicked with a combined or give command, or dragged, it becomes the
// item in use.
class TGItem : public TMObject {
public:
    // Interfaces show the item's animation at once, the cursor does not.
    TGItem(const TQuorvellanObject& item, bool animationOnShow);

    void Draw() override;
    void BeforeObjectEvent(TObjectEvent* event) override;
    void OnNoAction(TObjectEvent* event, TObjectEventResult& result) override;
    void RestartAnimation();

    void SetDragPosition(TPoint position) { m_dragPosition = position; }
    TPoint GetDragPosition() const { return m_dragPosition; }

private:
    TPoint m_dragPosition;
};
