#pragma once

#include "graphics/pictures/picture_io.h"
#include "scene/managed_object/managed_object.h"

// The screen object of an interface button: a normal and a hover picture, a hit polygon and
// the button's animation, shown only while the button is active. It never makes a character
// walk and has no default reaction.
class TMButton : public TManagedObject {
public:
    explicit TMButton(const TQuorvellanObject& button);

    void SetActive(bool active) override;
    void SetHover(bool hover) override;
    void ReleaseGraphics() override;
    void AttachAnimation(TGAnimation* animation) override;
    void GetActions(TQuorvellanObjectList& list) const override;
    // A shown button whose animation went (as after a savegame load) starts it anew.
    void RestartAnimation();

protected:
    // The button's condition allows it.
    bool IsShownByCondition() const;

private:
    TPictureIO m_hoverPicture;
    TPictureIO m_normalPicture;
};
