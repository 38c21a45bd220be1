#pragma once

#include <cstdint>
#include <string>

#include "model/core/quorvellan_object.h"

// A handle onto a Texts object: one TextLanguages object per language holds the text and the
// speech file in that language.
class TTText : public TQuorvellanObject {
public:
    TTText() = default;
    explicit TTText(const TQuorvellanObject& other) : TQuorvellanObject(other) {}

    // The text in the current language; empty when the text has no entry for it.
    std::string GetText() const;
    // The text in the language with that object id.
    std::string GetTextIn(int32_t languageId) const;
};

// A handle onto a TextLanguages object: one text in one language.
class TTTextLanguage : public TQuorvellanObject {
public:
    TTTextLanguage() = default;
    explicit TTTextLanguage(const TQuorvellanObject& other) : TQuorvellanObject(other) {}
};

// The language in which texts are shown: the object id of a Languages object, -1 before one
// is chosen. An object of another table is ignored.
void SetCurrentLanguage(const TQuorvellanObject& language);
int32_t GetCurrentLanguageId();
