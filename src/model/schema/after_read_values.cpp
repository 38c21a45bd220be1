/*
 * Writes fixed start values into objects that have just been read, one function for each kind of
 * object. The functions read nothing and do not depend on each other, so their order is free and a
 * second call gives the same result. They overwrite whatever the fields hold, so they must not run
 * after saved values have been restored.
 */
#include "model/schema/after_read_values.h"

#include "model/core/quorvellan_object.h"
#include "model/schema/game_schema_names.h"

void SetGameStartValues(TQuorvellanObject& game) {
    game.SetInt(GameTextOutput, 0, eWriteQuiet);
    game.SetInt(GameObjectTextOutput, 0, eWriteQuiet);
    game.SetBool(GameHideCursor, false, eWriteQuiet);
    game.SetBool(GameHideInterfaces, false, eWriteQuiet);
    game.SetBool(GameQuake, false, eWriteQuiet);
    game.SetInt(GameTextSpeed, 100, eWriteQuiet);
}

// Visibility and destination visibility start equal, with no time left between them, so no change
// of visibility is under way. Right after this call ListCharacters reports the character as
// "Active: True, Visibility: 100%".
void SetCharacterStartValues(TQuorvellanObject& character) {
    character.SetBool(CharacterActive, true, eWriteQuiet);
    character.SetInt(CharacterAnimIndex, 0, eWriteQuiet);
    character.SetInt(CharacterVisibility, 100, eWriteQuiet);
    character.SetInt(CharacterDestVisibility, 100, eWriteQuiet);
    character.SetInt(CharacterTimeToDestVisibility, 0, eWriteQuiet);
    character.SetInt(CharacterDirection, 0, eWriteQuiet);
    character.SetInt(CharacterFollowReachDistance, -1, eWriteQuiet);
    character.SetInt(CharacterTint, -1, eWriteQuiet);
}

// As with characters, the two visibility values have to agree and the remaining time has to be 0;
// a differing pair would describe an unfinished change.
void SetInterfaceStartValues(TQuorvellanObject& interface) {
    interface.SetBool(InterfaceVisible, true, eWriteQuiet);
    interface.SetInt(InterfaceVisibility, 100, eWriteQuiet);
    interface.SetInt(InterfaceDestVisibility, 100, eWriteQuiet);
    interface.SetInt(InterfaceTimeToDestVisibility, 0, eWriteQuiet);
    interface.SetInt(InterfaceItemsScrollPosition, 0, eWriteQuiet);
}

// Gives the brightness that ListScenes then prints as 100%.
void SetSceneStartValues(TQuorvellanObject& scene) {
    scene.SetInt(SceneBrightness, 100, eWriteSet);
}

// Both values are set together, so that the object starts at its destination visibility.
void SetObjectStartValues(TQuorvellanObject& object) {
    object.SetInt(ObjectVisibility, 100, eWriteSet);
    object.SetInt(ObjectDestVisibility, 100, eWriteSet);
}

// The schema keeps this field in savegames only, so a game file brings no value for it and each
// dialog part starts as available.
void SetDialogPartStartValues(TQuorvellanObject& part) {
    part.SetBool(DialogPartAvailable, true, eWriteQuiet);
}
