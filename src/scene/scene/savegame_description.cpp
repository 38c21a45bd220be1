/*
 * Makes the text of a savegame slot from the scene's name and the current local time, with reading
 * the clock kept apart from the formatting.
 */
#include "scene/scene/savegame_description.h"

#include <fmt/printf.h>

#include "model/core/quorvellan_object.h"
#include "model/schema/game_schema_names.h"
#include "model/table_classes/tt_text.h"

std::string FormatSavegameDescription(const std::string& sceneName, const std::tm* localTime) {
    if (!localTime) return sceneName;
    // tm_mon counts from 0 and tm_year from 1900, so 2 and 110 become "3.2010". Only the minutes
    // are padded to two digits.
    return fmt::sprintf("%s %d.%d.%d, %d:%02dh", sceneName, localTime->tm_mday,
                        localTime->tm_mon + 1, localTime->tm_year + 1900, localTime->tm_hour,
                        localTime->tm_min);
}

std::string BuildSavegameDescription(const TQuorvellanObject& scene) {
    const std::string name = TTText(scene.GetLink(SceneName)).GetText();
    const std::time_t now = std::time(nullptr);
    std::tm localTime{};
    // If either the clock or the conversion fails, the name stands alone.
    const bool known = now != std::time_t(-1) && localtime_r(&now, &localTime) != nullptr;
    return FormatSavegameDescription(name, known ? &localTime : nullptr);
}
