#pragma once

#include <cstdint>
#include <string>

#include "model/core/quorvellan_object.h"

// A handle onto a Dialogs object: the choices offered at one point of a conversation.
class TTDialog : public TQuorvellanObject {
public:
    TTDialog() = default;
    explicit TTDialog(const TQuorvellanObject& other) : TQuorvellanObject(other) {}
};

// A handle onto a DialogParts object: one choice, which may lead on to a further dialog.
class TTDialogPart : public TQuorvellanObject {
public:
    explicit TTDialogPart(const TQuorvellanObject& other) : TQuorvellanObject(other) {}

    // The part's place in the conversation and its text in the given language: "1.2. " and
    // the text for the second choice of a dialog reached through the first choice of the
    // outer one. A text longer than 80 characters is cut to 77 and "...".
    std::string GetNumberedName(int32_t languageId) const;
};
