#pragma once

#include <string>

#include "model/core/object_id.h"

class TGAnimation;

// Anything that shows running animations. A running animation that is removed tells each of
// its owners, which must forget it.
class TAnimationOwner {
public:
    virtual ~TAnimationOwner() = default;
    virtual void OnAnimationRemoved(TGAnimation* animation) = 0;
    virtual std::string GetOwnerName() const = 0;
    virtual TObjectId GetOwnerId() const = 0;
};
