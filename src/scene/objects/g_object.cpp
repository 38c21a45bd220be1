/*
 * Connects a scene object to the scene around it: visibility from a condition, displacement by
 * scroll factors, brightness, particles and the snoop hint. The constructor reads the fields and
 * then activates the object, and SetActive passes the scroll factors to the animations that the
 * base class starts. ScrollShift is the common measure for hit tests and the hint's position,
 * added in the one and subtracted in the other. The hint animation is held as an owner and has to
 * be given back before the object goes.
 */
#include "scene/objects/g_object.h"

#include <utility>

#include "base/saturated_int.h"
#include "model/schema/game_schema_names.h"
#include "model/table_classes/tt_condition.h"
#include "scene/interaction/executing_character.h"
#include "scene/animations/g_animation.h"
#include "scene/animations/running_animations.h"

TGObject::TGObject(const TQuorvellanObject& data, TObjectScene& scene)
    : TMObject(data, true), m_scene(scene) {
    std::vector<TPoint> points;
    GetPoints(ObjectPolygon, points);
    SetPolygon(points);
    m_noApproach = false;
    m_noDefaultReaction = false;
    m_position = GetPoint(ObjectPosition);
    m_order = GetInt(ObjectCenter);
    TakeScrollFactors(GetInt(ObjectScrollFactorX), GetInt(ObjectScrollFactorY));
    m_hasParticleSystem = !GetLink(ObjectParticleSystem).IsEmpty();
    // Comes last because SetActive uses the scroll factors and the particle flag set above.
    SetActive(IsShownByCondition());
}

// Gives up ownership of the hint, so that the animation does not keep a destroyed owner.
TGObject::~TGObject() { ShowSnoopAnimation(false); }

bool TGObject::IsShownByCondition() const {
    // The comparison acts as an exclusive or: a true condition shows the object unless the negate
    // field is set, and a false one shows it only if it is set.
    return TTCondition(GetLink(ObjectCondition)).Evaluate() != GetBool(ObjectConditionNegate);
}

void TGObject::TakeScrollFactors(int x, int y) {
    m_hasScrollFactor = !(x == 100 && y == 100);
    // A factor of 150 is stored as 50 and one of 50 as -50; 100 gives 0, no shift on that axis.
    m_scrollFactorX = SaturatedSub(x, 100);
    m_scrollFactorY = SaturatedSub(y, 100);
    m_objectPicture.SetScrollFactor(m_scrollFactorX, m_scrollFactorY);
}

TPoint TGObject::ScrollShift() const {
    const TPoint scroll = m_scene.GetSceneScroll();
    // Multiplied in 64 bits so that a large scroll cannot overflow. A scroll of 200 with a stored
    // factor of -50 gives a shift of -100.
    return {SaturateToInt32(int64_t{scroll.x} * m_scrollFactorX / 100),
            SaturateToInt32(int64_t{scroll.y} * m_scrollFactorY / 100)};
}

bool TGObject::HitTest(TPoint point, const TSceneHitTestFilter& filter) {
    if (!filter.objects) return false;
    if (!m_hasScrollFactor) return ContainsPoint(point);
    const TPoint shift = ScrollShift();
    // With a shift of -100 a point at x 300 is tested at x 200 against the unshifted polygon.
    return ContainsPoint({SaturatedAdd(point.x, shift.x), SaturatedAdd(point.y, shift.y)});
}

bool TGObject::IsWalkable() { return GetBool(ObjectIsWalkable); }

void TGObject::TurnCharacter(TExecutingCharacter& character) {
    const int32_t direction = GetInt(ObjectDirection);
    // A direction of -1 leaves the character facing as it was.
    if (direction != -1) {
        character.GetCharacterObject().SetInt(CharacterDirection, direction, eWriteSet);
    }
}

void TGObject::SetActive(bool active) {
    // Setting the same state again must not restart the particle effect.
    if (active == m_active) return;
    // Shown, the effect starts afresh from its lead time; the time it was hidden is not
    // stepped through.
    if (active && m_hasParticleSystem) {
        m_particleSystem.LoadContainer(GetLink(ObjectParticleSystem));
        m_particleTimer.Restart();
    }
    TMObject::SetActive(active);
    // Follows the base call, since that is where the object's own animation is created.
    if (m_hasScrollFactor) GiveScrollFactorsToAnimations();
}

// An animation an action starts on the object is drawn on the object's layer as well.
void TGObject::AttachAnimation(TGAnimation* animation) {
    TMObject::AttachAnimation(animation);
    if (animation && m_hasScrollFactor) {
        animation->SetScrollFactor(m_scrollFactorX, m_scrollFactorY);
    }
}

void TGObject::GiveScrollFactorsToAnimations() {
    if (m_currentAnimation) m_currentAnimation->SetScrollFactor(m_scrollFactorX, m_scrollFactorY);
    for (TGAnimation* animation : m_extraAnimations) {
        animation->SetScrollFactor(m_scrollFactorX, m_scrollFactorY);
    }
}

void TGObject::Draw() {
    // Taken anew at each draw, so a change of the scene's brightness shows at once.
    m_tint = m_scene.GetBrightnessTint();
    TManagedObject::Draw();
    if (m_active && m_hasParticleSystem) {
        m_scene.DrawParticleEffect(m_particleSystem, m_particleTimer);
    }
    if (!m_active || !m_snoopAnimation || !m_snoopAnimation->GetCurrentPicture()) return;
    TPoint position = GetPoint(ObjectSnoopAnimationPos);
    if (m_hasScrollFactor) {
        const TPoint shift = ScrollShift();
        position = {SaturatedSub(position.x, shift.x), SaturatedSub(position.y, shift.y)};
    }
    m_snoopAnimation->SetPosition(position);
    m_snoopAnimation->Draw(m_scene.GetSnoopValue(), -1, -1);
}

void TGObject::ShowSnoopAnimation(bool show) {
    if (!show) {
        // The member is cleared before the release, so nothing called during it finds the old
        // pointer here.
        if (m_snoopAnimation) ReleaseAnimationOwner(std::exchange(m_snoopAnimation, nullptr), this);
        return;
    }
    const TQuorvellanObject animation = GetLink(ObjectSnoopAnimation);
    // A hint already held is kept, so a repeated call does not add a second one.
    if (animation.IsEmpty() || m_snoopAnimation) return;
    m_snoopAnimation = AddRunningAnimation(animation, this, false, 100);
    if (m_snoopAnimation) m_snoopAnimation->AddOwner(this);
}

// The same animation may be both the hint and the object's own: both are forgotten.
void TGObject::OnAnimationRemoved(TGAnimation* animation) {
    if (m_snoopAnimation == animation) m_snoopAnimation = nullptr;
    TMObject::OnAnimationRemoved(animation);
}
