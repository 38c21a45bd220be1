/*
 * Describes, as constant data, the fields of the structures for actions, conditions, values,
 * scripts, dialogs and texts, and of the active objects that savegames keep. Each array holds the
 * rows of one structure, and kLists ties it to the structure's table code for GetActionFieldLists
 * to hand out. Rows of this type are what MakeDefinition turns into field definitions, so a change
 * here alters what is read from and written to files. A field that has ended keeps its row with a
 * closed version range, because older files still contain it and the upgrade reads its value.
 */
#include "game_schema_field_lists.h"

namespace {

using namespace SchemaVersions;

// Each row: id, value kind, linked table, data versions, kept in, and the savegame versions
// where they are not all of them.

// Actions, 4 fields.
constexpr TSchemaField kActions[] = {
    {ActionExecutionType, eValueInt, kNoTable, From(1), eKeptInData},
    {ActionFixture, eValueLink, kNoTable, From(1), eKeptInData},
    {ActionCommand, eValueLink, kNoTable, From(1), eKeptInData},
    {ActionActionParts, eValueLinkList, eActionParts, From(1), eKeptInData},
};

// ActionParts, 8 fields.
constexpr TSchemaField kActionParts[] = {
    {ActionPartCommand, eValueInt, kNoTable, From(1), eKeptInData},
    {ActionPartLink, eValueLink, kNoTable, From(1), eKeptInData},
    {ActionPartPath, eValuePath, kNoTable, From(1), eKeptInData},
    {ActionPartInt, eValueInt, kNoTable, From(19), eKeptInData},
    {ActionPartAltLink, eValueLink, kNoTable, From(23), eKeptInData},
    {ActionPartAltInt, eValueInt, kNoTable, From(23), eKeptInData},
    {ActionPartAltInt2, eValueInt, kNoTable, From(99), eKeptInData},
    {ActionPartString, eValueString, kNoTable, From(100), eKeptInData},
};

// Conditions, 8 fields.
constexpr TSchemaField kConditions[] = {
    {ConditionIsVariable, eValueBool, kNoTable, From(1), eKeptInData},
    {ConditionValue, eValueBool, kNoTable, From(1), eKeptInBoth},
    {ConditionReturnNegate, eValueBool, kNoTable, From(1), eKeptInData},
    {ConditionCondition1Negate, eValueBool, kNoTable, From(1), eKeptInData},
    {ConditionCondition2Negate, eValueBool, kNoTable, From(1), eKeptInData},
    {ConditionOperator, eValueInt, kNoTable, From(1), eKeptInData},
    {ConditionCondition1, eValueLink, kNoTable, From(1), eKeptInData},
    {ConditionCondition2, eValueLink, kNoTable, From(1), eKeptInData},
};

// Values, 6 fields.
constexpr TSchemaField kValues[] = {
    {ValueInt, eValueInt, kNoTable, From(1), eKeptInBoth, From(43)},
    {ValueRandom, eValueBool, kNoTable, From(25), eKeptInData},
    {ValueRandomMin, eValueInt, kNoTable, From(25), eKeptInData},
    {ValueRandomMax, eValueInt, kNoTable, From(25), eKeptInData},
    {ValueString, eValueString, kNoTable, From(100), eKeptInBoth, From(100)},
    {ValueCurrent, eValueInt, kNoTable, kAll, eKeptInSavegame, FromTo(37, 42)},
};

// Scripts, 2 fields.
constexpr TSchemaField kScripts[] = {
    {ScriptScript, eValueString, kNoTable, From(1), eKeptInData},
    {ScriptType, eValueInt, kNoTable, From(1), eKeptInData},
};

// Dialogs, 1 field.
constexpr TSchemaField kDialogs[] = {
    {DialogDialogParts, eValueLinkList, eDialogParts, From(1), eKeptInData},
};

// DialogParts, 13 fields.
constexpr TSchemaField kDialogParts[] = {
    {DialogPartCondition, eValueLink, kNoTable, From(1), eKeptInData},
    {DialogPartConditionValue, eValueBool, kNoTable, FromTo(10, 99), eKeptInData},
    {DialogPartConditionNegate, eValueBool, kNoTable, From(100), eKeptInData},
    {DialogPartText, eValueLink, kNoTable, From(1), eKeptInData},
    {DialogPartAction, eValueLink, eActions, From(1), eKeptInData},
    {DialogPartLinkedAction, eValueLink, eActions, From(104), eKeptInData},
    {DialogPartAnswerText, eValueLink, kNoTable, From(23), eKeptInData},
    {DialogPartReturn, eValueInt, kNoTable, From(23), eKeptInData},
    {DialogPartRemove, eValueBool, kNoTable, From(23), eKeptInData},
    {DialogPartNextDialog, eValueLink, eDialogs, From(23), eKeptInData},
    {DialogPartAltText, eValueLink, kNoTable, From(41), eKeptInData},
    {DialogPartUseAltText, eValueBool, kNoTable, From(41), eKeptInData},
    {DialogPartAvailable, eValueBool, kNoTable, kAll, eKeptInSavegame, From(23)},
};

// Texts, 1 field.
constexpr TSchemaField kTexts[] = {
    {TextAll, eValueLinkList, kNoTable, From(23), eKeptInData},
};

// TextLanguages, 3 fields.
constexpr TSchemaField kTextLanguages[] = {
    {TextLanguageText, eValueString, kNoTable, From(1), eKeptInData},
    {TextLanguageSound, eValuePath, kNoTable, From(1), eKeptInData},
    {TextLanguageLanguage, eValueLink, kNoTable, From(1), eKeptInData},
};

// Languages: no fields; its objects carry only name, id and order.

// CommentSets, 2 fields.
constexpr TSchemaField kCommentSets[] = {
    {CommentSetElements, eValueLinkList, eTexts, Below(48), eKeptInData},
    {CommentSetEntries, eValueLinkList, eCommentSetEntries, From(48), eKeptInData},
};

// CommentSetEntries, 2 fields.
constexpr TSchemaField kCommentSetEntries[] = {
    {CommentSetEntryText, eValueLink, kNoTable, From(1), eKeptInData},
    {CommentSetEntryCommand, eValueLink, kNoTable, From(1), eKeptInData},
};

// ActiveTexts, 12 fields.
constexpr TSchemaField kActiveTexts[] = {
    {TextSavedObject, eValueLink, kNoTable, From(1), eKeptInSavegame},
    {TextRemainingText, eValueString, kNoTable, From(1), eKeptInSavegame},
    {TextCurrentText, eValueString, kNoTable, From(1), eKeptInSavegame},
    {TextPosition, eValuePoint, kNoTable, From(1), eKeptInSavegame},
    {TextTimeToWait, eValueInt, kNoTable, From(1), eKeptInSavegame},
    {TextTimeElapsed, eValueInt, kNoTable, From(1), eKeptInSavegame},
    {TextFont, eValueLink, kNoTable, From(1), eKeptInSavegame},
    {TextBackground, eValueBool, kNoTable, From(1), eKeptInSavegame},
    {TextSpeaker, eValueLink, kNoTable, kAll, eKeptInSavegame, Below(124)},
    {TextActive, eValueBool, kNoTable, From(1), eKeptInSavegame},
    {TextWaitForAudio, eValueBool, kNoTable, From(1), eKeptInSavegame},
    {TextOwner, eValueLink, kNoTable, kAll, eKeptInSavegame, From(125)},
};

// ActiveActions, 6 fields.
constexpr TSchemaField kActiveActions[] = {
    {ActionSavedObject, eValueLink, kNoTable, From(1), eKeptInSavegame},
    {ActionActionPartStarted, eValueBool, kNoTable, From(1), eKeptInSavegame},
    {ActionActionPartIndex, eValueInt, kNoTable, From(1), eKeptInSavegame},
    {ActionContinueWaitForEndIfElse, eValueInt, kNoTable, From(1), eKeptInSavegame},
    {ActionTimerStarted, eValueBool, kNoTable, From(1), eKeptInSavegame},
    {ActionPauseTime, eValueInt, kNoTable, From(1), eKeptInSavegame},
};

// ActiveAnimations, 16 fields.
constexpr TSchemaField kActiveAnimations[] = {
    {AnimationSavedObject, eValueLink, kNoTable, From(1), eKeptInSavegame},
    {AnimationLoops, eValueInt, kNoTable, From(1), eKeptInSavegame},
    {PlayOppositeDirection, eValueBool, kNoTable, kAll, eKeptInSavegame, From(42)},
    {AnimationCurrentSpriteIndex, eValueInt, kNoTable, From(1), eKeptInSavegame},
    {AnimationCurrentSpritePos, eValuePoint, kNoTable, From(1), eKeptInSavegame},
    {AnimationCurrentPosition, eValuePoint, kNoTable, From(1), eKeptInSavegame},
    {AnimationCalledTime, eValueInt, kNoTable, From(1), eKeptInSavegame},
    {AnimationSize, eValueInt, kNoTable, From(1), eKeptInSavegame},
    {AnimationWaiting, eValueBool, kNoTable, From(1), eKeptInSavegame},
    {AnimationWaitingTime, eValueInt, kNoTable, From(1), eKeptInSavegame},
    {FrameCount, eValueInt, kNoTable, kAll, eKeptInSavegame, From(42)},
    {AnimationPreloaded, eValueBool, kNoTable, kAll, eKeptInSavegame, From(54)},
    {AnimationActive, eValueBool, kNoTable, kAll, eKeptInSavegame, From(56)},
    {AnimationFirstFrame, eValueInt, kNoTable, kAll, eKeptInSavegame, From(99)},
    {AnimationLastFrame, eValueInt, kNoTable, kAll, eKeptInSavegame, From(99)},
    {AnimationStartedByUser, eValueBool, kNoTable, kAll, eKeptInSavegame, From(133)},
};

// ScriptVariables, 5 fields.
constexpr TSchemaField kScriptVariables[] = {
    {ScriptVariableValueType, eValueInt, kNoTable, kAll, eKeptInSavegame, From(133)},
    {ScriptVariableKeyType, eValueInt, kNoTable, kAll, eKeptInSavegame, From(133)},
    {ScriptVariableValue, eValueString, kNoTable, kAll, eKeptInSavegame, From(133)},
    {ScriptVariableIsGlobalVar, eValueBool, kNoTable, kAll, eKeptInSavegame, From(133)},
    {ScriptVariableItems, eValueLinkList, kNoTable, kAll, eKeptInSavegame, From(133)},
};

// Pairs each structure with its rows; an array that is not entered here reaches no caller. The
// pairing decides where a field belongs, not the prefix of its id: TextAll is in eTexts but
// TextFont in eActiveTexts, and ActionCommand is in eActions but ActionPauseTime in
// eActiveActions. eLanguages has an entry with an empty list, so it is present like the others.
// Where one field takes over from another, their ranges must meet without overlap: data of version
// 47 has CommentSetElements and of version 48 CommentSetEntries, and a savegame of version 40 has
// ValueCurrent where one of version 43 has ValueInt.
constexpr TSchemaFieldList kLists[] = {
    {eActions, kActions},
    {eActionParts, kActionParts},
    {eConditions, kConditions},
    {eValues, kValues},
    {eScripts, kScripts},
    {eDialogs, kDialogs},
    {eDialogParts, kDialogParts},
    {eTexts, kTexts},
    {eTextLanguages, kTextLanguages},
    {eLanguages, {}},
    {eCommentSets, kCommentSets},
    {eCommentSetEntries, kCommentSetEntries},
    {eActiveTexts, kActiveTexts},
    {eActiveActions, kActiveActions},
    {eActiveAnimations, kActiveAnimations},
    {eScriptVariables, kScriptVariables},
};

}  // namespace

// Returns a view, not a copy. The lists and the rows they point to are constants with static
// storage, so the span stays valid for the whole run, callers cannot change it, and it can be used
// even while other static objects are being initialised. Its length comes from the array, so a new
// structure needs only its rows and an entry in kLists, with no count to adjust.
std::span<const TSchemaFieldList> GetActionFieldLists() { return kLists; }
