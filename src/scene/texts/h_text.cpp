/*
 * Binds a shown text to its ActiveTexts object: both constructors register the text as a listener
 * of that object, and the destructor unregisters it and deletes the object from the model.
 * DrawWithOwner lets a screen object run and draw the text in one call.
 */
#include "scene/texts/h_text.h"

#include "model/database/quorvellan.h"

THText::THText(const TQuorvellanObject& activeText, const TQuorvellanObject& text,
               TGCharacter* speaker, const TQuorvellanObject& owner, int alignment,
               const TQuorvellanObject& font, TPoint position, bool background,
               bool autoContinue, TSignalSlot* sound)
    : TGText(activeText, text, speaker, owner, alignment, font, position, background,
             autoContinue, sound) {
    if (!IsEmpty()) AddListener(this, eEventFieldChanged);
}

THText::THText(const TQuorvellanObject& activeText, TSignalSlot* sound)
    : TGText(activeText, sound) {
    if (!IsEmpty()) AddListener(this, eEventFieldChanged);
}

// The ActiveTexts object goes with the text, so that savegames hold only texts on screen.
THText::~THText() {
    if (IsEmpty()) return;
    // Taken off before the deletion, so that no event about it reaches an object that is being
    // destroyed.
    RemoveListener(this);
    TQuorvellanObject activeText(*this);
    GetModel()->DeleteObject(activeText);
}

bool THText::DrawWithOwner(float alpha) {
    // Updating comes first, as it may show the next part or end the text. The result tells the
    // caller whether the text is still running.
    Update();
    Draw(alpha);
    return IsActive();
}
