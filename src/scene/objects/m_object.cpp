/*
 * Gives an object of the data model its picture, opacity and running animation. The constructor
 * leaves the object inactive, so a derived class has to call SetActive once its own setup is done.
 * Activation may start the linked animation, and deactivation drops it and releases the picture's
 * graphics.
 */
#include "scene/objects/m_object.h"

#include <algorithm>

#include "model/core/quorvellan_object_list.h"
#include "model/schema/game_schema_names.h"
#include "model/table_classes/tt_text.h"
#include "scene/animations/g_animation.h"
#include "scene/animations/running_animations.h"

namespace {

bool IsLinkedIn(const TQuorvellanObject& holder, int fieldId, const TQuorvellanObject& target) {
    TQuorvellanObjectList list;
    holder.GetLinks(fieldId, 0, list);
    for (size_t i = 0; i < list.Count(); ++i) {
        if (list[i] == target) return true;
    }
    return false;
}

}  // namespace

TMObject::TMObject(const TQuorvellanObject& data, bool animationOnShow)
    : TManagedObject(data),
      m_objectPicture(GetLink(ObjectSprite).GetSprite(SpriteSprite), false) {
    m_picture = &m_objectPicture;
    m_active = false;
    // With no sprite there is no still picture to show, so the animation is used whatever the
    // caller asked for.
    m_animationOnShow = animationOnShow || GetLink(ObjectSprite).IsEmpty();
    // Percent becomes a fraction: 50 gives 0.5, and 150 is limited to 1.0.
    m_alpha = float(std::clamp(GetInt(ObjectVisibility), 0, 100)) / 100.0f;
    StartFade(GetInt(ObjectDestVisibility), GetInt(ObjectTimeToDestVisibility));
}

void TMObject::SetActive(bool active) {
    if (active == m_active) return;
    // Runs in both directions, so an activation starts without an earlier animation.
    DropCurrentAnimation();
    if (!active) {
        m_objectPicture.ReleaseGraphics();
    } else {
        const TQuorvellanObject animation = GetLink(ObjectAnimation);
        // The linked animation must also be in the object's own animation list, or it is not
        // started.
        if (m_animationOnShow && !animation.IsEmpty() &&
            IsLinkedIn(*this, ObjectAnimations, animation)) {
            m_currentAnimation = AddRunningAnimation(animation, this, false, 100);
            if (m_currentAnimation) m_currentAnimation->AddOwner(this);
        }
    }
    m_active = active;
}

std::string TMObject::GetDisplayName() const { return TTText(GetLink(ObjectName)).GetText(); }

void TMObject::StoreVisibility() {
    // The fraction is cut off, not rounded: an alpha of 0.259 is stored as 25.
    SetInt(ObjectVisibility, int32_t(m_alpha * 100.0f), eWriteQuiet);
}

void TMObject::GetActions(TQuorvellanObjectList& list) const { GetLinks(ObjectActions, 1, list); }
