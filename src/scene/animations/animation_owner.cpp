/*
 * Unlinks a dying owner from its animations.
 */
#include "scene/animations/animation_owner.h"

#include "scene/animations/g_animation.h"

TAnimationOwner::~TAnimationOwner() {
    // A copy, because RemoveOwner erases from m_listedBy during the loop.
    const std::vector<TGAnimation*> listedBy = m_listedBy;
    for (TGAnimation* animation : listedBy) animation->RemoveOwner(this);
}
