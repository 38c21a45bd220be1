/*
 * Keeps the hit area, alpha and shown animations of a scene object in step with its data and draws
 * them. StartFade only sets up a fade; Draw advances it through UpdateFade while the object is
 * active. Animations are held as plain pointers, so AttachAnimation registers the object as an
 * owner, and OnAnimationRemoved clears the pointers when an animation goes away first.
 */
#include "scene/managed_object/managed_object.h"

#include <algorithm>
#include <utility>

#include "base/log.h"
#include "graphics/pictures/picture_io.h"
#include "model/database/quorvellan.h"
#include "model/schema/game_schema_names.h"
#include "scene/game_control_interface/game_control_interface.h"
#include "scene/geometry/point_in_polygon.h"
#include "scene/interaction/executing_character.h"
#include "scene/interaction/object_event.h"
#include "scene/managed_object/object_text.h"
#include "scene/animations/g_animation.h"
#include "scene/animations/running_animations.h"

TManagedObject::TManagedObject(const TQuorvellanObject& data) : TQuorvellanObject(data) {}

TManagedObject::~TManagedObject() {
    ReleaseAllAnimations();
    if (TGameControlInterface* control = TGameControlInterface::Instance()) {
        control->ForgetManagedObject(*this);
    }
}

bool TManagedObject::HitTest(TPoint point, const TSceneHitTestFilter&) {
    return ContainsPoint(point);
}

// An inactive object contains no point. The right and bottom edges are exclusive: x 10 with width
// 5 covers 10 to 14. The rectangle is tested first, so the polygons are searched only for points
// inside it.
bool TManagedObject::ContainsPoint(TPoint point) {
    const TRect& r = m_boundingRect;
    // In 64 bits: a rectangle at the edge of the coordinate range must not wrap.
    const bool inRect = point.x >= r.x && point.y >= r.y &&
                        int64_t(point.x) < int64_t(r.x) + r.width &&
                        int64_t(point.y) < int64_t(r.y) + r.height;
    return m_active && inRect && PointInPolygons(point, m_polygons);
}

// The positions must be equal; there is no tolerance, so one unit beside the object is not near.
bool TManagedObject::IsNear(const TExecutingCharacter& character) {
    return character.GetCharacterPosition() == m_position;
}

void TManagedObject::SetAsDestination(TExecutingCharacter& character, const TObjectEvent& event) {
    character.GetCharacterObject().SetLink(CharacterDestinationObject, *this, true);
    event.StoreDestination(GameObject());
}

// Only the change from active to inactive drops the current animation, and activating again does
// not bring it back. The extra animations stay attached.
void TManagedObject::SetActive(bool active) {
    if (m_active && !active && m_currentAnimation) DropCurrentAnimation();
    m_active = active;
}

void TManagedObject::Draw() {
    const int colour = ToRendererColour(m_tint);
    if (m_active) {
        UpdateFade();
        // An animation that has neither a picture nor a model at the moment falls back to the
        // static picture, so the object does not vanish.
        if (m_currentAnimation &&
            (m_currentAnimation->GetCurrentPicture() || m_currentAnimation->HasModel())) {
            m_currentAnimation->Draw(m_alpha, colour, GetDirection());
        } else if (m_picture) {
            m_picture->Draw(m_alpha, colour);
        }
        if (m_attachedText) {
            if (!m_attachedText->DrawWithOwner(m_alpha)) {
                // Forgotten first: removing the text deletes it.
                m_attachedText = nullptr;
                if (TGameControlInterface* control = TGameControlInterface::Instance()) {
                    control->RemoveObjectText(*this);
                }
            }
        }
    }
    // Outside the active check on purpose of the flow: extra animations are drawn for an inactive
    // object too, and at full alpha whatever the object's fade.
    for (TGAnimation* animation : m_extraAnimations) {
        if (animation->GetCurrentPicture()) animation->Draw(1.0f, colour, -1);
    }
}

void TManagedObject::ReleaseGraphics() {
    if (m_picture) m_picture->ReleaseGraphics();
    if (m_currentAnimation) m_currentAnimation->ReleaseFramesGraphics();
}

// Only objects of the Objects table have an ObjectAnimation; asking another table's object
// would only log that the field is missing.
void TManagedObject::AttachAnimation(TGAnimation* animation) {
    if (!animation) return;
    // The object keeps a pointer to it, so it must hear of the animation's removal.
    animation->AddOwner(this);
    if (GetId().tableId == eObjects && animation->GetDataAnimation() == GetLink(ObjectAnimation)) {
        // The replaced animation must lose this owner before its pointer is overwritten. Attaching
        // the same animation again must not release it.
        if (m_currentAnimation && m_currentAnimation != animation) {
            ReleaseAnimationOwner(m_currentAnimation, this);
        }
        m_currentAnimation = animation;
        return;
    }
    // A second entry for the same animation would draw it twice per frame.
    if (std::find(m_extraAnimations.begin(), m_extraAnimations.end(), animation) ==
        m_extraAnimations.end()) {
        m_extraAnimations.push_back(animation);
    }
}

void TManagedObject::OnAnimationRemoved(TGAnimation* animation) {
    if (m_currentAnimation == animation) m_currentAnimation = nullptr;
    std::erase(m_extraAnimations, animation);
}

// The fade starts from the alpha reached so far, so interrupting a running fade causes no jump. A
// percent of 150 is clamped to 100 and gives the target 1.0.
void TManagedObject::StartFade(int percent, int durationMs) {
    m_fadeStartAlpha = m_alpha;
    m_fadeDuration = durationMs;
    m_fadeTargetAlpha = float(std::clamp(percent, 0, 100)) / 100.0f;
    // Without a duration UpdateFade goes straight to the target whatever the timer says, so it can
    // run before the restart.
    if (durationMs <= 0) UpdateFade();
    m_fadeTimer.Restart();
}

// Computes the alpha from the start value and the elapsed time, not from the last frame, so the
// frame rate does not matter. From 1.0 to 0.0 over 1000 ms, 250 ms give 0.75. Once the target is
// reached, nothing more is stored.
void TManagedObject::UpdateFade() {
    if (m_alpha == m_fadeTargetAlpha) return;
    const int32_t elapsed = std::max(m_fadeTimer.GetElapsed(), 0);
    if (m_fadeDuration > 0 && elapsed < m_fadeDuration) {
        const float progress = float(elapsed) / float(m_fadeDuration);
        m_alpha = std::clamp(m_fadeStartAlpha + progress * (m_fadeTargetAlpha - m_fadeStartAlpha),
                             0.0f, 1.0f);
    } else {
        m_alpha = m_fadeTargetAlpha;
    }
    StoreVisibility();
}

void TManagedObject::SetPolygon(const std::vector<TPoint>& points) {
    if (!SplitPolygons(points, m_polygons)) {
        LogWarning("Illegal polygon border for object '%s' (id: %d)", GetName(), GetId().objectId);
    }
    m_boundingRect = GetPolygonsRect(m_polygons);
}

void TManagedObject::DropCurrentAnimation() {
    if (!m_currentAnimation) return;
    // The member is already null when the release runs, so a removal callback finds no current
    // animation to clear.
    ReleaseAnimationOwner(std::exchange(m_currentAnimation, nullptr), this);
}

void TManagedObject::ReleaseAnimations() {
    DropCurrentAnimation();
    m_extraAnimations.clear();
}

// The object is taken out of each extra animation's owners: an owner list naming an object
// that no longer shows the animation would call it after it is gone.
void TManagedObject::ReleaseAllAnimations() {
    DropCurrentAnimation();
    // The list is moved to a local first: a release that calls back OnAnimationRemoved erases from
    // the member, which would invalidate a loop over it.
    const std::vector<TGAnimation*> extras = std::move(m_extraAnimations);
    m_extraAnimations.clear();
    for (TGAnimation* animation : extras) ReleaseAnimationOwner(animation, this);
}

// AttachAnimation sorts each instance again into the current or the extra animations.
void TManagedObject::ReattachRunningAnimations() {
    EachActiveAnimationOf(*this, [this](TGAnimation& animation) {
        animation.AddOwner(this);
        AttachAnimation(&animation);
    });
}

bool TManagedObject::IsCurrentAnimationMoving() const {
    return m_currentAnimation && m_currentAnimation->GetDataAnimation().GetBool(AnimationMove);
}

TQuorvellanObject TManagedObject::GameObject() const {
    return GetModel() ? GetModel()->GetGameObject() : TQuorvellanObject();
}

bool TManagedObject::IsMenuScene() const {
    return GameObject().GetLink(GameCurrentScene).GetBool(SceneIsMenu);
}
