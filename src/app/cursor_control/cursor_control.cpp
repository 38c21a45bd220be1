/*
 * Keeps an entry per cursor with an active and an inactive animation, and draws either the current
 * one of these or a dragged item at the cursor position. Cursors are registered first and their
 * commands after them; selection then finds an entry by cursor id or by command id. Changes of
 * form go through ShowForm, which releases the running animation before it starts the next.
 * ShowForm does nothing while an item is dragged, so dropping the item has to bring the form back.
 */
#include "app/cursor_control/cursor_control.h"

#include <algorithm>

#include "base/saturated_int.h"
#include "scene/interaction/object_event.h"
#include "graphics/pictures/picture_io.h"
#include "model/core/value_kind.h"
#include "model/schema/game_schema_names.h"
#include "scene/objects/g_item.h"
#include "scene/animations/g_animation.h"
#include "scene/animations/running_animations.h"

TCursorControl::TCursorControl(const TObjectEvent& objectEvent) : m_objectEvent(objectEvent) {}

TCursorControl::~TCursorControl() = default;

namespace {

// Cursor animations play endlessly and are named after their cursor.
void PrepareAnimation(TQuorvellanObject& animation, const std::string& name) {
    // A cursor may lack one of its two forms; there is nothing to set up then.
    if (animation.IsEmpty()) return;
    animation.SetInt(AnimationNumberOfLoops, 0, eWriteSet);
    animation.SetName(name);
    PreloadAnimation(animation);
}

}  // namespace

void TCursorControl::AddCursor(const TQuorvellanObject& cursor) {
    int32_t id = cursor.GetId().objectId;
    // A repeated id is ignored, so the first entry keeps its animations and the commands added to
    // it.
    if (FindEntry(id, true)) return;
    // Entries live on the heap so that m_current stays valid when m_entries grows.
    auto entry = std::make_unique<TCursorEntry>();
    entry->cursorId = id;
    entry->activeAnimation = cursor.GetLink(CursorActiveAnimation);
    entry->inactiveAnimation = cursor.GetLink(CursorInactiveAnimation);
    PrepareAnimation(entry->activeAnimation, cursor.GetName() + " (active)");
    PrepareAnimation(entry->inactiveAnimation, cursor.GetName() + " (inactive)");
    m_entries.push_back(std::move(entry));
}

void TCursorControl::AddCursorCommand(int32_t cursorId, int32_t commandId) {
    // A command for a cursor that is not registered yet is dropped, hence AddCursor must come
    // first.
    if (TCursorEntry* entry = FindEntry(cursorId, true)) entry->commands.push_back(commandId);
}

// The first match wins: a command added to two cursors selects the one registered earlier.
TCursorEntry* TCursorControl::FindEntry(int32_t id, bool byCursorId) const {
    for (const auto& entry : m_entries) {
        if (byCursorId ? entry->cursorId == id
                       : std::find(entry->commands.begin(), entry->commands.end(), id) !=
                             entry->commands.end()) {
            return entry.get();
        }
    }
    return nullptr;
}

void TCursorControl::SelectCursor(bool showActive, int32_t id, bool byCursorId) {
    m_current = nullptr;
    TCursorEntry* entry = FindEntry(id, byCursorId);
    if (!entry) return;
    // Released, not only hidden: a hidden animation would stay in the running list for good.
    ReleaseCurrentAnimation();
    m_current = entry;
    // Forced, because the entry may still remember the wanted form from its last use although its
    // animation is no longer running.
    ShowForm(showActive, true);
}

void TCursorControl::SelectCursorKeepState(int32_t id, bool byCursorId) {
    // The state is read before the call, since SelectCursor clears m_current at once.
    SelectCursor(IsShowingActive(), id, byCursorId);
}

bool TCursorControl::IsShowingActive() const { return m_current && m_current->showingActive; }

void TCursorControl::ShowActive() { ShowForm(true, false); }

void TCursorControl::ShowInactive() { ShowForm(false, false); }

void TCursorControl::ShowForm(bool active, bool force) {
    if (!m_current || m_draggedItem) return;
    // Without this check, repeated calls for the same form would restart its animation each time.
    if (!force && m_current->showingActive == active) return;
    m_current->showingActive = active;
    ReleaseCurrentAnimation();
    const TQuorvellanObject& animation =
        active ? m_current->activeAnimation : m_current->inactiveAnimation;
    m_currentAnimation = AddRunningAnimation(animation, this, false, 100);
}

void TCursorControl::ReleaseCurrentAnimation() {
    if (!m_currentAnimation) return;
    TGAnimation* animation = m_currentAnimation;
    // Cleared before the release, so a call of OnAnimationRemoved during it finds nothing left to
    // clear.
    m_currentAnimation = nullptr;
    ReleaseAnimationOwner(animation, this);
}

TPoint TCursorControl::GetDrawPosition() const {
    if (!m_currentAnimation) return m_position;
    const TPictureIO* picture = m_currentAnimation->GetCurrentPicture();
    if (!picture) return m_position;
    TPoint center = m_currentAnimation->GetDataAnimation().GetPoint(AnimationCenter);
    // The sum is formed in 64 bits and then limited, so a position near the int32 range cannot
    // overflow.
    return {SaturateToInt32(int64_t{m_position.x} + picture->GetScaledWidth() - center.x),
            m_position.y};
}

// The previous item is destroyed before the new one is created; an empty object just ends the drag
// without restarting a cursor form.
void TCursorControl::SetDraggedItem(const TQuorvellanObject& item) {
    m_draggedItem.reset();
    if (!item.IsEmpty()) m_draggedItem = std::make_unique<TGItem>(item, false);
}

// A cursor selected while the item hung there has no animation yet: the form is shown
// whichever one the cursor had.
void TCursorControl::DropDraggedItem() {
    if (!m_draggedItem) return;
    // Must come before ShowForm, which returns early as long as an item is held.
    m_draggedItem.reset();
    ShowForm(m_objectEvent.IsCurrentObjectActive(), true);
}

void TCursorControl::Draw() {
    if (m_draggedItem) {
        m_draggedItem->SetDragPosition(m_position);
        m_draggedItem->Draw();
        return;
    }
    if (!m_currentAnimation) return;
    m_currentAnimation->SetPosition(m_position);
    m_currentAnimation->Draw(1.0f, -1, -1);
}

void TCursorControl::OnAnimationRemoved(TGAnimation* animation) {
    // A notice about an animation that has already been replaced must not clear its successor.
    if (animation == m_currentAnimation) m_currentAnimation = nullptr;
}

int32_t TCursorControl::GetCurrentCursorId() const { return m_current ? m_current->cursorId : -1; }
