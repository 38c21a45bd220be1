#pragma once

#include "base/geometry.h"
#include "model/table_classes/tt_scene.h"

// The runtime object of an item. Only what the cursor calls is here so far: it draws
// nothing yet.
class TGItem : public TTObject {
public:
    explicit TGItem(const TQuorvellanObject& item) : TTObject(item) {}
    virtual ~TGItem() = default;

    void SetDragPosition(TPoint position) { m_dragPosition = position; }
    TPoint GetDragPosition() const { return m_dragPosition; }
    void Draw() {}

private:
    TPoint m_dragPosition;
};
