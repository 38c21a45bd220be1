#include "scene/animations/g_animation.h"

#include <algorithm>

#include "scene/managed_object/animation_owner.h"

TGAnimation::~TGAnimation() {
    const std::vector<TAnimationOwner*> owners = std::move(m_owners);
    m_owners.clear();
    for (TAnimationOwner* owner : owners) std::erase(owner->m_listedBy, this);
    for (TAnimationOwner* owner : owners) owner->OnAnimationRemoved(this);
}

void TGAnimation::AddOwner(TAnimationOwner* owner) {
    if (!owner || HasOwner(owner)) return;
    m_owners.push_back(owner);
    owner->m_listedBy.push_back(this);
}

void TGAnimation::RemoveOwner(TAnimationOwner* owner) {
    if (!owner || !HasOwner(owner)) return;
    std::erase(m_owners, owner);
    std::erase(owner->m_listedBy, this);
}

bool TGAnimation::HasOwner(const TAnimationOwner* owner) const {
    return std::find(m_owners.begin(), m_owners.end(), owner) != m_owners.end();
}
