/*
 * Reads display names from linked texts; a null handle gives an empty string, and an object
 * without a text gives GetName.
 */
#include "model/table_classes/tt_scene.h"

#include "model/schema/game_schema_names.h"
#include "model/table_classes/tt_text.h"

std::string TTScene::GetNameText() const {
    return IsEmpty() ? std::string() : TTText(GetLink(SceneName)).GetText();
}

std::string TTObject::GetNameText() const {
    if (IsEmpty())
        return {};
    std::string text = TTText(GetLink(ObjectName)).GetText();
    return text.empty() ? GetName() : text;
}
