/*
 * Holds a button's two pictures and its animation and ties both to whether the button is shown.
 * Activating it requests the shared running animation with the button as owner; deactivating drops
 * that and frees the pictures. Hovering only switches which picture is current.
 */
#include "scene/buttons/m_button.h"

#include "model/core/quorvellan_object_list.h"
#include "model/schema/game_schema_names.h"
#include "model/table_classes/tt_interface.h"
#include "scene/animations/g_animation.h"
#include "scene/animations/running_animations.h"

TMButton::TMButton(const TQuorvellanObject& button)
    : TManagedObject(button),
      m_hoverPicture(GetLink(ButtonActiveSprite).GetSprite(SpriteSprite), false),
      m_normalPicture(GetLink(ButtonInactiveSprite).GetSprite(SpriteSprite), false) {
    m_picture = &m_normalPicture;
    std::vector<TPoint> points;
    GetPoints(ButtonPolygon, points);
    SetPolygon(points);
    m_noApproach = true;
    m_noDefaultReaction = true;
    m_itemActionsAllowed = false;
    // Starts as inactive so that SetActive sees a change when the condition holds, and starts the
    // animation.
    m_active = false;
    SetActive(IsShownByCondition());
}

bool TMButton::IsShownByCondition() const { return TTButton(*this).CheckCondition(); }

void TMButton::SetActive(bool active) {
    if (active == m_active) return;
    DropCurrentAnimation();
    if (active) {
        const TQuorvellanObject animation = GetLink(ButtonAnimation);
        if (!animation.IsEmpty()) {
            // May be null, for instance without frames; the button is active all the same, and
            // RestartAnimation can try again.
            m_currentAnimation = AddRunningAnimation(animation, this, false, 100);
        }
    } else {
        m_hoverPicture.ReleaseGraphics();
        m_normalPicture.ReleaseGraphics();
    }
    m_active = active;
}

void TMButton::SetHover(bool hover) { m_picture = hover ? &m_hoverPicture : &m_normalPicture; }

void TMButton::ReleaseGraphics() {
    m_hoverPicture.ReleaseGraphics();
    m_normalPicture.ReleaseGraphics();
    DropCurrentAnimation();
}

void TMButton::AttachAnimation(TGAnimation* animation) {
    if (!animation) return;
    if (animation->GetDataAnimation() != GetLink(ButtonAnimation)) {
        TManagedObject::AttachAnimation(animation);
        return;
    }
    // Dropping the instance already held could remove it if this button is its last owner.
    if (m_currentAnimation == animation) return;
    DropCurrentAnimation();
    animation->AddOwner(this);
    m_currentAnimation = animation;
}

void TMButton::GetActions(TQuorvellanObjectList& list) const { GetLinks(ButtonActions, 1, list); }

void TMButton::RestartAnimation() {
    if (!m_active || GetLink(ButtonAnimation).IsEmpty() || m_currentAnimation) return;
    // SetActive ignores an unchanged state, so the button has to go through inactive to request
    // its animation again.
    SetActive(false);
    SetActive(true);
}
