#pragma once

#include <string>

#include "graphics/pictures/picture_io.h"
#include "scene/managed_object/managed_object.h"

// A screen object of the Objects table, on a scene or as an item: its picture, its name and
// its actions, and the running animation it shows while active.
class TMObject : public TManagedObject {
public:
    // Without an ObjectSprite the object always shows its animation when activated.
    TMObject(const TQuorvellanObject& data, bool animationOnShow);

    void SetActive(bool active) override;
    std::string GetDisplayName() const override;
    void StoreVisibility() override;
    void GetActions(TQuorvellanObjectList& list) const override;

protected:
    TPictureIO m_objectPicture;
    bool m_animationOnShow = false;
};
