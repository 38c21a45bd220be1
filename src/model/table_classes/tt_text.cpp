/*
 * Finds a text by comparing the language of its linked entries with an object id. The current
 * language is one value shared by the whole program, which SetCurrentLanguage sets and GetText
 * reads at each call.
 */
#include "model/table_classes/tt_text.h"

#include "model/core/quorvellan_object_list.h"
#include "model/schema/game_schema_names.h"

namespace {

int32_t g_currentLanguageId = -1;

}  // namespace

std::string TTText::GetText() const {
    return GetTextIn(GetCurrentLanguageId());
}

std::string TTText::GetTextIn(int32_t languageId) const {
    TQuorvellanObjectList entries;
    if (IsEmpty() || !GetLinks(TextAll, 0, entries))
        return {};
    for (size_t i = 0; i < entries.Count(); ++i) {
        TQuorvellanObject language = entries[i].GetLink(TextLanguageLanguage);
        // An entry without a language is passed over, and the first match wins.
        if (!language.IsEmpty() && language.GetId().objectId == languageId) {
            return entries[i].GetString(TextLanguageText);
        }
    }
    return {};
}

void SetCurrentLanguage(const TQuorvellanObject& language) {
    if (language.IsEmpty() || language.GetId().tableId != eLanguages)
        return;
    g_currentLanguageId = language.GetId().objectId;
}

int32_t GetCurrentLanguageId() {
    return g_currentLanguageId;
}
