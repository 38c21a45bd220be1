#pragma once

#include <functional>
#include <string>
#include <vector>

#include "scene/animations/animation_owner.h"
#include "scene/animations/g_animation.h"

// An owner that records the animations it is told are removed, and may act on the news as
// a screen object would (start or release other animations).
class TRecordingOwner : public TAnimationOwner {
public:
    std::vector<TGAnimation*> removed;
    std::function<void(TGAnimation*)> onRemoved;

    void OnAnimationRemoved(TGAnimation* animation) override {
        removed.push_back(animation);
        if (onRemoved) onRemoved(animation);
    }
    std::string GetOwnerName() const override { return "Recorder"; }
    TObjectId GetOwnerId() const override { return {}; }
};
