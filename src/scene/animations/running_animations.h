#pragma once

#include "model/core/quorvellan_object.h"

class TAnimationOwner;
class TGAnimation;
class TManagedObject;

// The running-animation list, as far as the game control and the screen objects call it.
// The list does not play animations yet: nothing is added, so there is nothing to step or
// delete.

// The running instance of the data animation shown by the owner; null when none is made.
TGAnimation* AddRunningAnimation(const TQuorvellanObject& dataAnimation, TAnimationOwner* owner,
                                 bool reversed, int sizePercent);
// The owner stops showing the instance.
void ReleaseAnimationOwner(TGAnimation* animation, TAnimationOwner* owner);
void PreloadAnimation(const TQuorvellanObject& dataAnimation);
void UpdateRunningAnimations();
void DeleteRunningAnimations();
// A rebuilt screen object gets back the running instances its data object owns.
void ReattachRunningAnimations(TManagedObject& object);
// Running animations stand still while a menu is shown and go on after it (do nothing yet).
inline void StopRunningAnimations() {}
inline void ContinueRunningAnimations() {}
// The running instance of the data animation is hidden at once (does nothing yet).
inline void HideAnimation(const TQuorvellanObject&) {}
// A preloaded animation is freed (does nothing yet).
inline void UnloadPreloadedAnimation(const TQuorvellanObject&) {}
