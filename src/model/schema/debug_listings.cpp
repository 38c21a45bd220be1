/*
 * Turns four tables of the object database into lines of text for a console. Each listing fetches
 * its objects through SortedByName, adds a single "has no" line and stops when there are none, and
 * otherwise adds a heading followed by the entries. Lines are appended to the caller's vector,
 * which is never cleared here, so several listings can be gathered in one. The model is only read.
 */
#include "model/schema/debug_listings.h"

#include <fmt/printf.h>

#include <algorithm>

#include "model/core/quorvellan_object.h"
#include "model/core/quorvellan_object_list.h"
#include "model/database/quorvellan.h"
#include "model/schema/game_schema_names.h"

namespace {

// Asks the table for its objects unsorted and sorts them here. The sort is stable, so objects that
// compare equal by name keep the order in which the table delivered them. GetObjects empties the
// list even for an unknown table, so that case gives an empty vector and ends in the "has no"
// line.
std::vector<TQuorvellanObject> SortedByName(const TQuorvellan& model, int32_t tableId) {
    TQuorvellanObjectList list;
    model.GetObjects(tableId, list, false);
    std::vector<TQuorvellanObject> objects;
    objects.reserve(list.Count());
    for (size_t i = 0; i < list.Count(); ++i) objects.push_back(list[i]);
    std::stable_sort(objects.begin(), objects.end(), CompareObjectsByName);
    return objects;
}

// Supplies the words for the %s placeholders; the returned literals live for the whole run, so the
// pointer stays valid.
const char* TrueOrFalse(bool value) {
    return value ? "True" : "False";
}

}  // namespace

// Each character takes two lines of text and an empty one, so two characters add seven lines with
// the heading. The scene shown is the target of the character's scene link at the time of the
// call.
void ListCharacters(const TQuorvellan& model, std::vector<std::string>& lines) {
    std::vector<TQuorvellanObject> characters = SortedByName(model, eCharacters);
    if (characters.empty()) {
        lines.push_back("This Game Has No Characters");
        return;
    }
    lines.push_back("All Characters:");
    for (const TQuorvellanObject& character : characters) {
        TQuorvellanObject scene = character.GetLink(CharacterScene);
        lines.push_back(fmt::sprintf("Character: \"%s\" (Id: %d), Current Scene: \"%s\" (Id: %d)",
                                     character.GetName(), character.GetId().objectId,
                                     scene.GetName(), scene.GetId().objectId));
        // The doubled percent sign prints a single one: a visibility of 100 appears as "100%".
        lines.push_back(fmt::sprintf("Active: %s, Visibility: %d%%",
                                     TrueOrFalse(character.GetBool(CharacterActive)),
                                     character.GetInt(CharacterVisibility)));
        lines.push_back("");
    }
}

// Entries have the same shape as those of the characters: two lines and an empty one as separator.
void ListScenes(const TQuorvellan& model, std::vector<std::string>& lines) {
    std::vector<TQuorvellanObject> scenes = SortedByName(model, eScenes);
    if (scenes.empty()) {
        lines.push_back("This Game Has No Scenes");
        return;
    }
    lines.push_back("All Scenes:");
    for (const TQuorvellanObject& scene : scenes) {
        lines.push_back(fmt::sprintf(
            "Scene: \"%s\" (Id: %d), %s, Brightness: %d%%", scene.GetName(), scene.GetId().objectId,
            scene.GetBool(SceneIsMenu) ? "Menu" : "Playable Scene", scene.GetInt(SceneBrightness)));
        // The continue flag takes precedence: when it is set, the scene's own music path is not
        // read, even if it has one. Volume and balance are printed in both cases.
        std::string music = scene.GetBool(SceneContinueMusic) ? "Continue From Last Scene"
                                                              : scene.GetPath(SceneBackgroundMusic);
        lines.push_back(fmt::sprintf("Background Music: %s, Volume: %d, Balance: %d", music,
                                     scene.GetInt(SceneMusicVolume),
                                     scene.GetInt(SceneMusicBalance)));
        lines.push_back("");
    }
}

// One line for each value and no separator. Only the integer field is shown; a text held in
// ValueString does not appear.
void ListValues(const TQuorvellan& model, std::vector<std::string>& lines) {
    std::vector<TQuorvellanObject> values = SortedByName(model, eValues);
    if (values.empty()) {
        lines.push_back("This Game Has No Values");
        return;
    }
    lines.push_back("All Values:");
    for (const TQuorvellanObject& value : values) {
        lines.push_back(fmt::sprintf("Value: \"%s\" (Id: %d), Value: %d", value.GetName(),
                                     value.GetId().objectId, value.GetInt(ValueInt)));
    }
}

// Prints the stored truth value as it stands. The operator and the two linked conditions are not
// evaluated, so the listing has no effect on the game state.
void ListConditions(const TQuorvellan& model, std::vector<std::string>& lines) {
    std::vector<TQuorvellanObject> conditions = SortedByName(model, eConditions);
    if (conditions.empty()) {
        lines.push_back("This Game Has No Conditions");
        return;
    }
    lines.push_back("All Conditions:");
    for (const TQuorvellanObject& condition : conditions) {
        lines.push_back(fmt::sprintf("Condition: \"%s\" (Id: %d), Value: %s", condition.GetName(),
                                     condition.GetId().objectId,
                                     TrueOrFalse(condition.GetBool(ConditionValue))));
    }
}
