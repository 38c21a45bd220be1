#pragma once

#include "base/event_handler_interface.h"
#include "scene/managed_object/object_text.h"
#include "scene/texts/g_text.h"

// The shown text the game control makes: it watches its ActiveTexts object, whose changes
// are all its own, and so ignores them. An object text is drawn by the screen object it is
// attached to.
class THText : public TGText, public TEventHandlerInterface, public TObjectText {
public:
    THText(const TQuorvellanObject& activeText, const TQuorvellanObject& text,
           TGCharacter* speaker, const TQuorvellanObject& owner, int alignment,
           const TQuorvellanObject& font, TPoint position, bool background, bool autoContinue,
           TSignalSlot* sound);
    THText(const TQuorvellanObject& activeText, TSignalSlot* sound);
    ~THText() override;

    void OnFieldChanged(int, int, const TQuorvellanObject*) override {}
    bool DrawWithOwner(float alpha) override;
};
