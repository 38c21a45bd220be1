#pragma once

#include <string>

#include "scene/managed_object/managed_object.h"

// A character as a screen object: ordered by the y of its feet, named by CharacterName,
// hit where its current picture is drawn and not transparent.
class TMCharacter : public TManagedObject {
public:
    explicit TMCharacter(const TQuorvellanObject& character);

    bool HitTest(TPoint point, const TSceneHitTestFilter& filter) override;
    bool ContainsPoint(TPoint point) override;
    int32_t GetOrder() const override { return m_position.y; }
    std::string GetDisplayName() const override;
    void AttachAnimation(TGAnimation* animation) override;
    int GetDirection() const override;
    void GetActions(TQuorvellanObjectList& actions) const override;
    // Where the character's picture was drawn last; empty while it shows none.
    virtual TRect GetImageRect() const = 0;

protected:
    // The current animation's frame picture, else the static picture; null when neither.
    TPictureIO* ShownPicture() const;
};
