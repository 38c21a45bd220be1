/*
 * Draws an inventory object centred on its drag position and turns a fitting click into taking it
 * as the item in use. BeforeObjectEvent hands an event on to the slot found for the item, and
 * OnNoAction either picks the item up or leaves the event to TMObject. The picture's position is
 * borrowed for a single draw, so the drag position alone decides where the item appears.
 */
#include "scene/objects/g_item.h"

#include "base/saturated_int.h"
#include "model/core/value_kind.h"
#include "model/schema/game_schema_names.h"
#include "scene/game_control_interface/game_control_interface.h"
#include "scene/interaction/object_event.h"
#include "scene/animations/g_animation.h"

namespace {

// ButtonCommandType.
constexpr int kCommandCombined = 1;
constexpr int kCommandGive = 2;

}  // namespace

TGItem::TGItem(const TQuorvellanObject& item, bool animationOnShow)
    : TMObject(item, animationOnShow) {
    m_noApproach = true;
    m_noDefaultReaction = false;
    m_active = false;
    TQuorvellanObject animation = GetLink(ObjectAnimation);
    // Written before SetActive below, which may start this animation.
    if (!animation.IsEmpty()) animation.SetInt(AnimationNumberOfLoops, 0, eWriteQuiet);
    SetActive(true);
}

// The picture's own position is put back afterwards: the item is placed anew each time.
void TGItem::Draw() {
    // The running animation's frame is preferred; the object's own picture steps in when there is
    // none.
    TPictureIO* picture = m_currentAnimation ? m_currentAnimation->GetCurrentPicture() : nullptr;
    if (!picture) picture = &m_objectPicture;
    picture->EnsureLoaded(false);
    const TPoint saved = picture->GetPosition();
    // The size is read after loading. A picture 40 wide with a drag position of x 100 is placed at
    // x 80.
    picture->SetPosition({SaturatedSub(m_dragPosition.x, picture->GetScaledWidth() / 2),
                          SaturatedSub(m_dragPosition.y, picture->GetScaledHeight() / 2)},
                         -1);
    TMObject::Draw();
    picture->SetPosition(saved, -1);
}

void TGItem::BeforeObjectEvent(TObjectEvent* event) {
    TGameControlInterface* control = TGameControlInterface::Instance();
    TManagedObject* slot = control ? control->FindItemSlot(*this) : nullptr;
    if (slot) slot->OnObjectEvent(event);
}

void TGItem::OnNoAction(TObjectEvent* event, TObjectEventResult& result) {
    const int kind = event->kind;
    const bool click = kind == eObjectEventLeftClick || kind == eObjectEventDoubleClick ||
                       kind == eObjectEventHoldRelease;
    // An event that already started an action or already carries an item picks nothing up.
    if (!result.executed && event->item.IsEmpty() && click) {
        TQuorvellanObject game = GameObject();
        TGameControlInterface* control = TGameControlInterface::Instance();
        bool dragged = false;
        if (game.GetBool(GameDraggableItems) && event->command.GetBool(ButtonDraggable)) {
            if (control) control->SetDraggedItem(*this);
            dragged = true;
        }
        const int type = event->command.GetInt(ButtonCommandType);
        // A drag picks the item up whatever the command type, but only a drag sets itemPicked.
        if (type == kCommandCombined || type == kCommandGive || dragged) {
            event->item = TTObject(*this);
            game.SetLink(GameUsedItem, *this, true);
            event->itemPicked = dragged;
            return;
        }
    }
    TMObject::OnNoAction(event, result);
}

void TGItem::RestartAnimation() {
    if (!m_active || GetLink(ObjectAnimation).IsEmpty() || m_currentAnimation) return;
    // SetActive ignores an unchanged state, so the item has to be switched off before it can start
    // its animation again.
    SetActive(false);
    SetActive(true);
}
