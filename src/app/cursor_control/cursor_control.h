#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/cursor_control/cursor_entry.h"
#include "base/geometry.h"
#include "graphics/paint/paint_control.h"
#include "scene/animations/animation_owner.h"

class TGAnimation;
class TGItem;
class TObjectEvent;

// Draws the mouse cursor: the active or inactive animation of the cursor that the active
// command selects, or the item hanging at the cursor instead. The cursor owns the running
// animation it shows, and is told when that animation is removed.
class TCursorControl : public TPaintControl, public TAnimationOwner {
public:
    explicit TCursorControl(const TObjectEvent& objectEvent);
    ~TCursorControl() override;

    // A cursor whose id is known already is not added again.
    void AddCursor(const TQuorvellanObject& cursor);
    void AddCursorCommand(int32_t cursorId, int32_t commandId);
    // By cursor id, or by the first cursor whose commands hold the id. When none matches
    // there is no current cursor and the animation shown stays on screen.
    void SelectCursor(bool showActive, int32_t id, bool byCursorId);
    void SelectCursorKeepState(int32_t id, bool byCursorId);
    // Cost nothing when the form is shown already; nothing changes while an item is dragged.
    void ShowActive();
    void ShowInactive();
    bool IsShowingActive() const;

    void SetPosition(TPoint position) { m_position = position; }
    TPoint GetPosition() const { return m_position; }
    // Where the action text starts: the right edge of the cursor picture.
    TPoint GetDrawPosition() const;

    void SetDraggedItem(const TQuorvellanObject& item);
    void DropDraggedItem();
    bool HasDraggedItem() const { return m_draggedItem != nullptr; }

    void Draw() override;

    void OnAnimationRemoved(TGAnimation* animation) override;
    std::string GetOwnerName() const override { return "Cursor"; }
    TObjectId GetOwnerId() const override { return TObjectId{-1, -1}; }

    // The selected cursor's id, -1 without one.
    int32_t GetCurrentCursorId() const;
    TGAnimation* GetCurrentAnimation() const { return m_currentAnimation; }

private:
    TCursorEntry* FindEntry(int32_t id, bool byCursorId) const;
    void ShowForm(bool active, bool force);
    void ReleaseCurrentAnimation();

    const TObjectEvent& m_objectEvent;
    std::vector<std::unique_ptr<TCursorEntry>> m_entries;
    TCursorEntry* m_current = nullptr;
    TPoint m_position;
    TGAnimation* m_currentAnimation = nullptr;
    std::unique_ptr<TGItem> m_draggedItem;
};
