#include "running_animations.h"

TGAnimation* AddRunningAnimation(const TQuorvellanObject&, TAnimationOwner*, bool, int) {
    return nullptr;
}

void ReleaseAnimationOwner(TGAnimation*, TAnimationOwner*) {}

void PreloadAnimation(const TQuorvellanObject&) {}

void UpdateRunningAnimations() {}

void DeleteRunningAnimations() {}
