#include "scene/animations/running_animations.h"

#include "scene/animations/g_animation.h"

TGAnimation* AddRunningAnimation(const TQuorvellanObject&, TAnimationOwner*, bool, int) {
    return nullptr;
}

void ReleaseAnimationOwner(TGAnimation* animation, TAnimationOwner* owner) {
    if (animation) animation->RemoveOwner(owner);
}

void PreloadAnimation(const TQuorvellanObject&) {}

void UnloadPreloadedAnimation(const TQuorvellanObject&) {}

void UpdateRunningAnimations() {}

void DeleteRunningAnimations() {}

void ReattachRunningAnimations(TManagedObject&) {}
