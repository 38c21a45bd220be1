/*
 * Answers what a character looks like and whether a point hits it. HitTest applies the caller's
 * filter and then ContainsPoint, which checks the drawn rectangle first and the picture's own hit
 * test second. Both depend on the picture from ShownPicture, which changes with the animation set
 * by AttachAnimation.
 */
#include "scene/characters/m_character.h"

#include "graphics/pictures/picture_io.h"
#include "model/core/quorvellan_object_list.h"
#include "model/schema/game_schema_names.h"
#include "model/table_classes/tt_text.h"
#include "scene/animations/g_animation.h"
#include "scene/animations/running_animations.h"

TMCharacter::TMCharacter(const TQuorvellanObject& character) : TManagedObject(character) {
    m_noApproach = false;
    m_noDefaultReaction = false;
}

bool TMCharacter::HitTest(TPoint point, const TSceneHitTestFilter& filter) {
    if (!filter.characters) return false;
    if (!filter.excludedCharacter.IsEmpty() && filter.excludedCharacter == *this) return false;
    return ContainsPoint(point);
}

TPictureIO* TMCharacter::ShownPicture() const {
    if (m_currentAnimation && m_currentAnimation->GetCurrentPicture()) {
        return m_currentAnimation->GetCurrentPicture();
    }
    return m_picture;
}

bool TMCharacter::ContainsPoint(TPoint point) {
    if (!m_active) return false;
    const TRect r = GetImageRect();
    // The right and bottom edges are outside: x = 10 with width 20 covers 10 to 29. The sums are
    // 64-bit so that they cannot overflow.
    const bool inRect = point.x >= r.x && point.y >= r.y &&
                        int64_t(point.x) < int64_t(r.x) + r.width &&
                        int64_t(point.y) < int64_t(r.y) + r.height;
    if (!inRect) return false;
    const TPictureIO* picture = ShownPicture();
    // Without a picture file there are no pixels to ask, so the whole rectangle counts as hit.
    if (!picture || picture->GetPath().empty()) return true;
    // A picture drawn at scale 0 covers nothing, so nothing of it can be hit.
    if (picture->GetScale() <= 0) return false;
    const double scale = picture->GetScale() / 100.0;
    // Converts to unscaled picture coordinates: at scale 50, a point 30 pixels from the left edge
    // is at 60 in the picture.
    const TPoint inPicture{int(double(int64_t(point.x) - r.x) / scale),
                           int(double(int64_t(point.y) - r.y) / scale)};
    return picture->HitTest(inPicture);
}

std::string TMCharacter::GetDisplayName() const {
    return TTText(GetLink(CharacterName)).GetText();
}

// Only the current animation is a character's: it shows one at a time.
void TMCharacter::AttachAnimation(TGAnimation* animation) {
    if (!animation) return;
    animation->AddOwner(this);
    // Attaching the current animation again must not release it, or the character would lose the
    // animation it keeps showing.
    if (m_currentAnimation && m_currentAnimation != animation) {
        ReleaseAnimationOwner(m_currentAnimation, this);
    }
    m_currentAnimation = animation;
}

int TMCharacter::GetDirection() const { return GetInt(CharacterDirection); }

void TMCharacter::GetActions(TQuorvellanObjectList& actions) const {
    GetLinks(CharacterActions, 1, actions);
}
