#pragma once

#include "model/core/quorvellan_object.h"

class TGAnimation;

// What actions and scripts start: an outfit animation is played by its character, any
// other by the screen object of its owner. Null when it plays already.
TGAnimation* StartAnimation(const TQuorvellanObject& dataAnimation, bool reversed);
void StopAnimation(const TQuorvellanObject& dataAnimation);
// An active animation, or a character that plays a character animation.
bool IsAnimationPlaying(const TQuorvellanObject& object);
