#pragma once

#include <string>
#include <vector>

#include "model/core/object_id.h"

class TGAnimation;

// Anything that shows running animations. A running animation that is removed tells each of
// its owners, which must forget it. An owner that goes first takes itself out of every
// animation that still lists it, so no animation is ever left holding a dead owner.
class TAnimationOwner {
public:
    TAnimationOwner() = default;
    TAnimationOwner(const TAnimationOwner&) = delete;
    TAnimationOwner& operator=(const TAnimationOwner&) = delete;
    virtual ~TAnimationOwner();

    virtual void OnAnimationRemoved(TGAnimation* animation) = 0;
    virtual std::string GetOwnerName() const = 0;
    virtual TObjectId GetOwnerId() const = 0;

private:
    friend class TGAnimation;
    // The animations whose owner lists hold this owner; kept by TGAnimation.
    std::vector<TGAnimation*> m_listedBy;
};
