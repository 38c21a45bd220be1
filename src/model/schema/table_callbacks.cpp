/*
 * Maps each structure of the schema to its two callbacks and installs them. The choice is made by
 * two switches over the structure index, so a new defaults function has no effect until it has a
 * case here. The new-object callback runs when a table creates an object, which means the
 * callbacks have to be installed before the first object is made.
 */
#include "model/schema/table_callbacks.h"

#include "model/schema/after_read_values.h"
#include "model/schema/game_schema_names.h"
#include "model/schema/new_object_defaults.h"

TStructure::TObjectCallback GetNewObjectCallback(int structureIndex) {
    switch (structureIndex) {
        case eGame:
            return SetNewGameDefaults;
        case eCharacters:
            return SetNewCharacterDefaults;
        case eInterfaces:
            return SetNewInterfaceDefaults;
        case eButtons:
            return SetNewButtonDefaults;
        case eFonts:
            return SetNewFontDefaults;
        case eScenes:
            return SetNewSceneDefaults;
        case eObjects:
            return SetNewObjectDefaults;
        case eActions:
            return SetNewActionDefaults;
        case eActionParts:
            return SetNewActionPartDefaults;
        case eAnimations:
            return SetNewAnimationDefaults;
        case eConditions:
            return SetNewConditionDefaults;
        case eDialogParts:
            return SetNewDialogPartDefaults;
        case eTexts:
            return SetNewTextDefaults;
        case eCursors:
            return SetNewCursorDefaults;
        case eOutfits:
            return SetNewOutfitDefaults;
        case eCommentSetEntries:
            return SetNewCommentSetEntryDefaults;
        case eAnimationFrames:
            return SetNewAnimationFrameDefaults;
        case eScripts:
            return SetNewScriptDefaults;
        case eAreaActions:
            return SetNewAreaActionDefaults;
        case eParticleContainers:
            return SetNewParticleContainerDefaults;
        case eParticles:
            return SetNewParticleDefaults;
        case eActiveActions:
            return SetNewActiveActionDefaults;
        case eActiveAnimations:
            return SetNewActiveAnimationDefaults;
        // Fourteen tables end here, among them Loadings, Sprites, Languages and InterfaceClasses.
        // Their objects start without values unless the creator sets some, as
        // CreateInterfaceClasses does with the class name.
        default:
            return nullptr;
    }
}

// Six structures have start values, and all six have new-object defaults as well. The two
// callbacks are chosen independently, so a structure may have one without the other.
TStructure::TObjectCallback GetAfterReadCallback(int structureIndex) {
    switch (structureIndex) {
        case eGame:
            return SetGameStartValues;
        case eCharacters:
            return SetCharacterStartValues;
        case eInterfaces:
            return SetInterfaceStartValues;
        case eScenes:
            return SetSceneStartValues;
        case eObjects:
            return SetObjectStartValues;
        case eDialogParts:
            return SetDialogPartStartValues;
        default:
            return nullptr;
    }
}

// Null is passed on like any other result, so the structure is told explicitly when it has no
// callback.
void SetSchemaCallbacks(int structureIndex, TStructure& structure) {
    structure.SetNewObjectCallback(GetNewObjectCallback(structureIndex));
    structure.SetAfterReadCallback(GetAfterReadCallback(structureIndex));
}
