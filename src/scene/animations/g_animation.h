#pragma once

#include <vector>

#include "base/geometry.h"
#include "model/table_classes/tt_animation.h"

class TAnimationOwner;
class TPictureIO;

// A running animation: one instance per shown animation, in the running-animation list,
// with the screen objects that show it (its owners, not owned). The owner list is kept in
// step with each owner's own record of it, so that either side may go first. It plays no
// frames yet, so it has no current picture and draws nothing.
class TGAnimation {
public:
    explicit TGAnimation(const TQuorvellanObject& dataAnimation) : m_data(dataAnimation) {}
    TGAnimation(const TGAnimation&) = delete;
    TGAnimation& operator=(const TGAnimation&) = delete;
    // Every owner is told that the animation is removed.
    virtual ~TGAnimation();

    const TTAnimation& GetDataAnimation() const { return m_data; }

    // Adds an owner that is not one yet.
    void AddOwner(TAnimationOwner* owner);
    // Only takes the owner out of the list; it is not told.
    void RemoveOwner(TAnimationOwner* owner);
    bool HasOwner(const TAnimationOwner* owner) const;
    const std::vector<TAnimationOwner*>& GetOwners() const { return m_owners; }

    // The scale percent sizes the frames (not yet: nothing is drawn).
    void SetPosition(TPoint position, int = 100) { m_position = position; }
    TPoint GetPosition() const { return m_position; }
    TPictureIO* GetCurrentPicture() const { return nullptr; }
    bool HasModel() const { return false; }
    void SetScrollFactor(int, int) {}
    void Draw(float, int, int) {}
    void ReleaseFramesGraphics() {}

private:
    TTAnimation m_data;
    TPoint m_position;
    std::vector<TAnimationOwner*> m_owners;
};
