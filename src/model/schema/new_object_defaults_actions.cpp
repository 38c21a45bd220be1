/*
 * Gives new actions, action parts, conditions, dialog parts, texts, comment set entries, scripts
 * and area actions their first values. Some of these callbacks create sub-objects through
 * CreateOwnedObject, whose own callbacks run before it returns, so one creation can cascade: a
 * dialog part makes texts, and each text makes its language entries.
 */
#include "model/core/quorvellan_object.h"
#include "model/core/quorvellan_object_list.h"
#include "model/database/quorvellan.h"
#include "model/schema/game_schema_names.h"
#include "model/schema/new_object_defaults.h"

namespace {

// The execution types that new actions get by where they are made.
constexpr int kExecutionTypeOfObjects = 6;
constexpr int kExecutionTypeOfAreas = 29;

}  // namespace

void SetNewActionDefaults(TQuorvellanObject& action) {
    TQuorvellanObject parent = action.GetParent();
    int field = action.GetParentField();
    // The field alone is enough to recognise the game's two actions, because field ids are unique
    // across the schema's names. Actions made elsewhere get no name here.
    if (parent.GetId().tableId == eCharacters || field == GameRightClickAction ||
        field == GameStartAction) {
        action.SetName("Action");
    }
    if (parent.GetId().tableId == eObjects) {
        action.SetInt(ActionExecutionType, kExecutionTypeOfObjects, eWriteQuiet);
    }
}

void SetNewActionPartDefaults(TQuorvellanObject& part) {
    for (int field : {ActionPartCommand, ActionPartAltInt, ActionPartAltInt2, ActionPartInt}) {
        part.SetInt(field, 0, eWriteQuiet);
    }
}

void SetNewConditionDefaults(TQuorvellanObject& condition) {
    condition.SetBool(ConditionIsVariable, true, eWriteSet);
    condition.SetInt(ConditionOperator, 0, eWriteSet);
}

// With two languages in the game, the three texts bring six language entries along, so one new
// dialog part adds nine objects below itself.
void SetNewDialogPartDefaults(TQuorvellanObject& part) {
    part.SetInt(DialogPartReturn, 0, eWriteSet);
    CreateOwnedObject(part, eTexts, DialogPartText);
    CreateOwnedObject(part, eTexts, DialogPartAnswerText);
    CreateOwnedObject(part, eTexts, DialogPartAltText);
}

// One entry per language of the game, each owned by the text.
void SetNewTextDefaults(TQuorvellanObject& text) {
    TQuorvellanObjectList languages;
    text.GetModel()->GetObjects(eLanguages, languages, true);
    // Without any language the loop does not run and the text starts with no entry.
    for (size_t i = 0; i < languages.Count(); ++i) {
        TQuorvellanObject entry = CreateOwnedObject(text, eTextLanguages, TextAll);
        entry.SetLink(TextLanguageLanguage, languages[i], false);
    }
}

void SetNewCommentSetEntryDefaults(TQuorvellanObject& entry) {
    CreateOwnedObject(entry, eTexts, CommentSetEntryText);
}

void SetNewScriptDefaults(TQuorvellanObject& script) {
    script.SetInt(ScriptType, 0, eWriteSet);
}

void SetNewAreaActionDefaults(TQuorvellanObject& areaAction) {
    TQuorvellanObject action = CreateOwnedObject(areaAction, eActions, AreaActionAction);
    // The action's own defaults have already run and set no execution type, since its parent is an
    // area action and not an object.
    action.SetInt(ActionExecutionType, kExecutionTypeOfAreas, eWriteQuiet);
    areaAction.SetLinkAny(AreaActionCharacter, false);
}

// Registered for eActiveActions; objects in eActions get SetNewActionDefaults instead and none of
// these values.
void SetNewActiveActionDefaults(TQuorvellanObject& action) {
    action.SetInt(ActionActionPartIndex, -1, eWriteQuiet);
    action.SetInt(ActionContinueWaitForEndIfElse, 0, eWriteQuiet);
    action.SetBool(ActionTimerStarted, false, eWriteQuiet);
    action.SetBool(ActionActionPartStarted, false, eWriteQuiet);
}
