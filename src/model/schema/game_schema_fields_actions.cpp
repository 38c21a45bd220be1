/*
 * Describes the fields of actions, conditions, values, scripts, dialogs and texts, and of the
 * running state that savegames keep, as constant tables. Row order is file order, so moving a row
 * changes how existing files are read. Version ranges let an old field hand over to a new one:
 * data version 47 gives a comment set CommentSetElements, version 48 gives it CommentSetEntries.
 * Savegame ranges work alike: a savegame of version 42 holds ValueCurrent, one of version 43 holds
 * ValueInt instead. A row without a savegame range applies to all savegame versions.
 */
#include "model/schema/game_schema_field_lists.h"

namespace {

using namespace SchemaVersions;

// Each row: id, value kind, linked table, data versions, kept in, and the savegame versions
// where they are not all of them.

// Actions, 4 fields.
constexpr TSchemaField kActions[] = {
    {ActionExecutionType, eValueInt, kNoTable, From(1), eStoredInDataFiles},
    {ActionFixture, eValueLink, kNoTable, From(1), eStoredInDataFiles},
    {ActionCommand, eValueLink, kNoTable, From(1), eStoredInDataFiles},
    {ActionActionParts, eValueLinkList, eActionParts, From(1), eStoredInDataFiles},
};

// ActionParts, 8 fields.
constexpr TSchemaField kActionParts[] = {
    {ActionPartCommand, eValueInt, kNoTable, From(1), eStoredInDataFiles},
    {ActionPartLink, eValueLink, kNoTable, From(1), eStoredInDataFiles},
    {ActionPartPath, eValuePath, kNoTable, From(1), eStoredInDataFiles},
    {ActionPartInt, eValueInt, kNoTable, From(19), eStoredInDataFiles},
    {ActionPartAltLink, eValueLink, kNoTable, From(23), eStoredInDataFiles},
    {ActionPartAltInt, eValueInt, kNoTable, From(23), eStoredInDataFiles},
    {ActionPartAltInt2, eValueInt, kNoTable, From(99), eStoredInDataFiles},
    {ActionPartString, eValueString, kNoTable, From(100), eStoredInDataFiles},
};

// Conditions, 8 fields.
constexpr TSchemaField kConditions[] = {
    {ConditionIsVariable, eValueBool, kNoTable, From(1), eStoredInDataFiles},
    {ConditionValue, eValueBool, kNoTable, From(1), eStoredInBoth},
    {ConditionReturnNegate, eValueBool, kNoTable, From(1), eStoredInDataFiles},
    {ConditionCondition1Negate, eValueBool, kNoTable, From(1), eStoredInDataFiles},
    {ConditionCondition2Negate, eValueBool, kNoTable, From(1), eStoredInDataFiles},
    {ConditionOperator, eValueInt, kNoTable, From(1), eStoredInDataFiles},
    {ConditionCondition1, eValueLink, kNoTable, From(1), eStoredInDataFiles},
    {ConditionCondition2, eValueLink, kNoTable, From(1), eStoredInDataFiles},
};

// Values, 6 fields.
constexpr TSchemaField kValues[] = {
    {ValueInt, eValueInt, kNoTable, From(1), eStoredInBoth, From(43)},
    {ValueRandom, eValueBool, kNoTable, From(25), eStoredInDataFiles},
    {ValueRandomMin, eValueInt, kNoTable, From(25), eStoredInDataFiles},
    {ValueRandomMax, eValueInt, kNoTable, From(25), eStoredInDataFiles},
    {ValueString, eValueString, kNoTable, From(100), eStoredInBoth, From(100)},
    {ValueCurrent, eValueInt, kNoTable, kAll, eStoredInSaveGames, FromTo(37, 42)},
};

// Scripts, 2 fields.
constexpr TSchemaField kScripts[] = {
    {ScriptScript, eValueString, kNoTable, From(1), eStoredInDataFiles},
    {ScriptType, eValueInt, kNoTable, From(1), eStoredInDataFiles},
};

// Dialogs, 1 field.
constexpr TSchemaField kDialogs[] = {
    {DialogDialogParts, eValueLinkList, eDialogParts, From(1), eStoredInDataFiles},
};

// DialogParts, 13 fields.
constexpr TSchemaField kDialogParts[] = {
    {DialogPartCondition, eValueLink, kNoTable, From(1), eStoredInDataFiles},
    {DialogPartConditionValue, eValueBool, kNoTable, FromTo(10, 99), eStoredInDataFiles},
    {DialogPartConditionNegate, eValueBool, kNoTable, From(100), eStoredInDataFiles},
    {DialogPartText, eValueLink, kNoTable, From(1), eStoredInDataFiles},
    {DialogPartAction, eValueLink, eActions, From(1), eStoredInDataFiles},
    {DialogPartLinkedAction, eValueLink, eActions, From(104), eStoredInDataFiles},
    {DialogPartAnswerText, eValueLink, kNoTable, From(23), eStoredInDataFiles},
    {DialogPartReturn, eValueInt, kNoTable, From(23), eStoredInDataFiles},
    {DialogPartRemove, eValueBool, kNoTable, From(23), eStoredInDataFiles},
    {DialogPartNextDialog, eValueLink, eDialogs, From(23), eStoredInDataFiles},
    {DialogPartAltText, eValueLink, kNoTable, From(41), eStoredInDataFiles},
    {DialogPartUseAltText, eValueBool, kNoTable, From(41), eStoredInDataFiles},
    {DialogPartAvailable, eValueBool, kNoTable, kAll, eStoredInSaveGames, From(23)},
};

// Texts, 1 field.
constexpr TSchemaField kTexts[] = {
    {TextAll, eValueLinkList, kNoTable, From(23), eStoredInDataFiles},
};

// TextLanguages, 3 fields.
constexpr TSchemaField kTextLanguages[] = {
    {TextLanguageText, eValueString, kNoTable, From(1), eStoredInDataFiles},
    {TextLanguageSound, eValuePath, kNoTable, From(1), eStoredInDataFiles},
    {TextLanguageLanguage, eValueLink, kNoTable, From(1), eStoredInDataFiles},
};

// Languages: no fields; its objects carry only name, id and order.

// CommentSets, 2 fields.
constexpr TSchemaField kCommentSets[] = {
    {CommentSetElements, eValueLinkList, eTexts, Below(48), eStoredInDataFiles},
    {CommentSetEntries, eValueLinkList, eCommentSetEntries, From(48), eStoredInDataFiles},
};

// CommentSetEntries, 2 fields.
constexpr TSchemaField kCommentSetEntries[] = {
    {CommentSetEntryText, eValueLink, kNoTable, From(1), eStoredInDataFiles},
    {CommentSetEntryCommand, eValueLink, kNoTable, From(1), eStoredInDataFiles},
};

// ActiveTexts, 12 fields.
constexpr TSchemaField kActiveTexts[] = {
    {TextSavedObject, eValueLink, kNoTable, From(1), eStoredInSaveGames},
    {TextRemainingText, eValueString, kNoTable, From(1), eStoredInSaveGames},
    {TextCurrentText, eValueString, kNoTable, From(1), eStoredInSaveGames},
    {TextPosition, eValuePoint, kNoTable, From(1), eStoredInSaveGames},
    {TextTimeToWait, eValueInt, kNoTable, From(1), eStoredInSaveGames},
    {TextTimeElapsed, eValueInt, kNoTable, From(1), eStoredInSaveGames},
    {TextFont, eValueLink, kNoTable, From(1), eStoredInSaveGames},
    {TextBackground, eValueBool, kNoTable, From(1), eStoredInSaveGames},
    {TextSpeaker, eValueLink, kNoTable, kAll, eStoredInSaveGames, Below(124)},
    {TextActive, eValueBool, kNoTable, From(1), eStoredInSaveGames},
    {TextWaitForAudio, eValueBool, kNoTable, From(1), eStoredInSaveGames},
    {TextOwner, eValueLink, kNoTable, kAll, eStoredInSaveGames, From(125)},
};

// ActiveActions, 6 fields.
constexpr TSchemaField kActiveActions[] = {
    {ActionSavedObject, eValueLink, kNoTable, From(1), eStoredInSaveGames},
    {ActionActionPartStarted, eValueBool, kNoTable, From(1), eStoredInSaveGames},
    {ActionActionPartIndex, eValueInt, kNoTable, From(1), eStoredInSaveGames},
    {ActionContinueWaitForEndIfElse, eValueInt, kNoTable, From(1), eStoredInSaveGames},
    {ActionTimerStarted, eValueBool, kNoTable, From(1), eStoredInSaveGames},
    {ActionPauseTime, eValueInt, kNoTable, From(1), eStoredInSaveGames},
};

// ActiveAnimations, 16 fields.
constexpr TSchemaField kActiveAnimations[] = {
    {AnimationSavedObject, eValueLink, kNoTable, From(1), eStoredInSaveGames},
    {AnimationLoops, eValueInt, kNoTable, From(1), eStoredInSaveGames},
    {PlayOppositeDirection, eValueBool, kNoTable, kAll, eStoredInSaveGames, From(42)},
    {AnimationCurrentSpriteIndex, eValueInt, kNoTable, From(1), eStoredInSaveGames},
    {AnimationCurrentSpritePos, eValuePoint, kNoTable, From(1), eStoredInSaveGames},
    {AnimationCurrentPosition, eValuePoint, kNoTable, From(1), eStoredInSaveGames},
    {AnimationCalledTime, eValueInt, kNoTable, From(1), eStoredInSaveGames},
    {AnimationSize, eValueInt, kNoTable, From(1), eStoredInSaveGames},
    {AnimationWaiting, eValueBool, kNoTable, From(1), eStoredInSaveGames},
    {AnimationWaitingTime, eValueInt, kNoTable, From(1), eStoredInSaveGames},
    {FrameCount, eValueInt, kNoTable, kAll, eStoredInSaveGames, From(42)},
    {AnimationPreloaded, eValueBool, kNoTable, kAll, eStoredInSaveGames, From(54)},
    {AnimationActive, eValueBool, kNoTable, kAll, eStoredInSaveGames, From(56)},
    {AnimationFirstFrame, eValueInt, kNoTable, kAll, eStoredInSaveGames, From(99)},
    {AnimationLastFrame, eValueInt, kNoTable, kAll, eStoredInSaveGames, From(99)},
    {AnimationStartedByUser, eValueBool, kNoTable, kAll, eStoredInSaveGames, From(133)},
};

// ScriptVariables, 5 fields.
constexpr TSchemaField kScriptVariables[] = {
    {ScriptVariableValueType, eValueInt, kNoTable, kAll, eStoredInSaveGames, From(133)},
    {ScriptVariableKeyType, eValueInt, kNoTable, kAll, eStoredInSaveGames, From(133)},
    {ScriptVariableValue, eValueString, kNoTable, kAll, eStoredInSaveGames, From(133)},
    {ScriptVariableIsGlobalVar, eValueBool, kNoTable, kAll, eStoredInSaveGames, From(133)},
    {ScriptVariableItems, eValueLinkList, kNoTable, kAll, eStoredInSaveGames, From(133)},
};

// Ties each field array to its table index. A new array takes effect only once it has a row here;
// without one GetSchemaFields returns an empty span for its table. Each span takes its length from
// the array, so kValues yields six fields with no count to keep in step. The order of these rows
// does not decide the order of definition, which GetFieldDefinitionOrder gives. Languages has a
// row with an empty span, so a lookup gives the same result as for an unknown index.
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

// Hands out a view of the 16 rows, the only way to reach them from outside, since the arrays are
// local to this source file. They are constants with static storage, so the view and the field
// spans in it stay valid for the whole run and can be kept without copying. GetSchemaFields asks
// this group last, so a table index that also appeared in one of the other three groups would be
// answered from there.
std::span<const TSchemaFieldList> GetActionFieldLists() { return kLists; }
