#pragma once

#include <vector>

#include "model/core/quorvellan_object_list.h"
#include "scene/animations/c_animation.h"

class TAnimationOwner;
class TPreloadQueue;

// A running animation: one instance per shown or preloaded animation, in the
// running-animation list, with the screen objects that show it (its owners, not owned) and
// the frame events of its data animation (a sound and an action per frame). The owner list
// is kept in step with each owner's own record of it, so that either side may go first.
class TGAnimation : public TCAnimation {
public:
    TGAnimation(const TQuorvellanObject& activeObject, const TQuorvellanObject& dataAnimation);
    // Withdraws the frames from the picture loaders, then tells every owner that the
    // animation is removed.
    ~TGAnimation() override;

    bool IsFinishing() const override;
    // The sound and the action of every frame event of the new frame index.
    void OnFrameChanged() override;

    // Draws the current frame at its draw position and size; a model animation first
    // renders its model turned to the direction.
    void Draw(float alpha, int colour, int direction);
    bool IsPreloaded() const;
    void SetStartedByUser(bool startedByUser);
    void SetScrollFactor(int x, int y);

    // Adds an owner that is not one yet.
    void AddOwner(TAnimationOwner* owner);
    // Only takes the owner out of the list; it is not told.
    void RemoveOwner(TAnimationOwner* owner);
    bool HasOwner(const TAnimationOwner* owner) const;
    const std::vector<TAnimationOwner*>& GetOwners() const { return m_owners; }
    // Every owner is told that the animation is removed, and the list is emptied.
    void TellOwnersRemoved();
    // The data animation's owner: an object, button or cursor, or an outfit's character.
    const TQuorvellanObject& GetOwnerObject() const { return m_ownerObject; }

    // Stops for a menu, or goes on after it with the menu's time left out.
    void StopForMenu() { m_stopped = true; }
    void Continue();
    void PrepareForSave();
    void RestoreFromSave();
    // The frames are loaded in the background.
    void QueueFrames();
    // The sum of the frame pictures' graphics sizes.
    int64_t GetGraphicsMemorySize() const;

private:
    // A character on another scene, or an object of another scene, is not heard.
    bool IsOwnerAudible() const;
    void PlayFrameEvent(const TQuorvellanObject& frameEvent, int32_t index);

    std::vector<TAnimationOwner*> m_owners;
    TQuorvellanObjectList m_frameEvents;
    TQuorvellanObject m_ownerObject;
    bool m_warnedNoModel = false;
    // Where the frames were queued for loading, to withdraw them from.
    TPreloadQueue* m_preloadQueue = nullptr;
};
