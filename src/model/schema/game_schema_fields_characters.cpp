/*
 * Static rows that say, for eight of the schema's tables, which fields a table has, what kind of
 * value each holds and which versions of which file kind carry it. Data files and savegames are
 * ranged separately, so a row such as OutfitCameraHeight is in data files from version 140 but in
 * savegames only from 144. A row kept in both that gives no savegame range, such as
 * CharacterWalkingSound, counts for all savegame versions. The rows are gathered into one list
 * that pairs each array with its table id, and a single accessor hands that list out; nothing here
 * reads or writes a file.
 */
#include "model/schema/game_schema_field_lists.h"

namespace {

using namespace SchemaVersions;

// Each row: id, value kind, linked table, data versions, kept in, and the savegame versions
// where they are not all of them.

// Characters, 49 fields.
constexpr TSchemaField kCharacters[] = {
    {CharacterName, eValueLink, kNoTable, From(23), eStoredInDataFiles},
    {CharacterWalkingSound, eValuePath, kNoTable, From(23), eStoredInBoth},
    {CharacterInterfaces, eValueLinkList, eInterfaces, From(2), eStoredInDataFiles},
    {CharacterFont, eValueLink, kNoTable, From(23), eStoredInDataFiles},
    {CharacterCurrentOutfit, eValueLink, kNoTable, From(23), eStoredInBoth},
    {CharacterCurrentCommentSet, eValueLink, kNoTable, From(23), eStoredInBoth},
    {CharacterDialogCursor, eValueLink, kNoTable, From(23), eStoredInDataFiles},
    {CharacterDialogs, eValueLinkList, eDialogs, From(23), eStoredInDataFiles},
    {CharacterTexts, eValueLinkList, eTexts, FromTo(23, 31), eStoredInDataFiles},
    {CharacterActions, eValueLinkList, eActions, From(23), eStoredInDataFiles},
    {CharacterOutfits, eValueLinkList, eOutfits, From(23), eStoredInDataFiles},
    {CharacterCommentSets, eValueLinkList, eCommentSets, From(23), eStoredInDataFiles},
    {CharacterStartObject, eValueLink, kNoTable, From(23), eStoredInDataFiles},
    {CharacterValues, eValueLinkList, eValues, From(24), eStoredInDataFiles},
    {CharacterConditions, eValueLinkList, eConditions, From(24), eStoredInDataFiles},
    {CharacterScale, eValueBool, kNoTable, From(41), eStoredInDataFiles},
    {CharacterActiveDialogFont, eValueLink, kNoTable, From(41), eStoredInDataFiles},
    {CharacterInactiveDialogFont, eValueLink, kNoTable, From(57), eStoredInDataFiles},
    {CharacterDialogArea, eValueRect, kNoTable, From(41), eStoredInDataFiles},
    {CharacterDialogActiveScrollUp, eValueSprite, kNoTable, From(41), eStoredInDataFiles},
    {CharacterDialogInactiveScrollUp, eValueSprite, kNoTable, From(41), eStoredInDataFiles},
    {CharacterDialogActiveScrollDown, eValueSprite, kNoTable, From(41), eStoredInDataFiles},
    {CharacterDialogInactiveScrollDown, eValueSprite, kNoTable, From(41), eStoredInDataFiles},
    {CharacterDialogSprite, eValueSprite, kNoTable, From(41), eStoredInDataFiles},
    {CharacterDialogVerticalSpace, eValueInt, kNoTable, From(41), eStoredInDataFiles},
    {CharacterActive, eValueBool, kNoTable, From(1), eStoredInSaveGames},
    {CharacterScene, eValueLink, kNoTable, From(1), eStoredInSaveGames},
    {CharacterFollowCharacter, eValueLink, kNoTable, From(1), eStoredInSaveGames},
    {CharacterActionCharacter, eValueLink, kNoTable, From(1), eStoredInSaveGames},
    {CharacterFollowAction, eValueLink, kNoTable, From(1), eStoredInSaveGames},
    {CharacterFollowReachDistance, eValueInt, kNoTable, From(1), eStoredInSaveGames},
    {CharacterAnimState, eValueInt, kNoTable, From(1), eStoredInSaveGames},
    {CharacterDirection, eValueInt, kNoTable, From(1), eStoredInSaveGames},
    {CharacterState, eValueInt, kNoTable, From(1), eStoredInSaveGames},
    {CharacterPosition, eValuePoint, kNoTable, From(1), eStoredInSaveGames},
    {CharacterDestination, eValuePoint, kNoTable, From(1), eStoredInSaveGames},
    {CharacterDestinationObject, eValueLink, kNoTable, From(1), eStoredInSaveGames},
    {CharacterActiveCommand, eValueLink, kNoTable, From(1), eStoredInSaveGames},
    {CharacterInterfaceWithItems, eValueLink, kNoTable, kAll, eStoredInSaveGames, FromTo(100, 113)},
    {CharacterAlpha, eValueInt, kNoTable, kAll, eStoredInSaveGames, FromTo(47, 99)},
    {CharacterDestAlpha, eValueInt, kNoTable, kAll, eStoredInSaveGames, FromTo(47, 99)},
    {CharacterTimeToDestAlpha, eValueInt, kNoTable, kAll, eStoredInSaveGames, FromTo(47, 99)},
    {CharacterAnimIndex, eValueInt, kNoTable, kAll, eStoredInSaveGames, From(51)},
    {CharacterScaleFactor, eValueInt, kNoTable, From(52), eStoredInBoth, From(52)},
    {CharacterVisibility, eValueInt, kNoTable, kAll, eStoredInSaveGames, From(100)},
    {CharacterDestVisibility, eValueInt, kNoTable, kAll, eStoredInSaveGames, From(100)},
    {CharacterTimeToDestVisibility, eValueInt, kNoTable, kAll, eStoredInSaveGames, From(100)},
    {CharacterItems, eValueLinkList, kNoTable, kAll, eStoredInSaveGames, From(114)},
    {CharacterTint, eValueInt, kNoTable, kAll, eStoredInSaveGames, From(115)},
};

// Outfits, 25 fields. Their 3D model colours, unlike all others, are 0xRRGGBB.
constexpr TSchemaField kOutfits[] = {
    {OutfitWalkAnimations, eValueLinkList, eAnimations, From(1), eStoredInDataFiles},
    {OutfitTalkAnimations, eValueLinkList, eAnimations, From(1), eStoredInDataFiles},
    {OutfitRandomAnimations, eValueLinkList, eAnimations, From(1), eStoredInDataFiles},
    {OutfitCharacterAnimations, eValueLinkList, eAnimations, From(1), eStoredInDataFiles},
    {OutfitStandingAnimations, eValueLinkList, eAnimations, From(38), eStoredInDataFiles},
    {OutfitCharacterSpeed, eValueInt, kNoTable, From(1), eStoredInBoth},
    {OutfitModel, eValuePath, kNoTable, From(140), eStoredInDataFiles},
    {OutfitCameraDistance, eValueFloat, kNoTable, FromTo(140, 141), eStoredInDataFiles},
    {OutfitCameraHeight, eValueInt, kNoTable, From(140), eStoredInBoth, From(144)},
    {OutfitCameraAngle, eValueInt, kNoTable, From(140), eStoredInBoth, From(144)},
    {OutfitUseLight, eValueBool, kNoTable, From(140), eStoredInBoth, From(144)},
    {OutfitLightPosX, eValueFloat, kNoTable, From(140), eStoredInBoth, From(144)},
    {OutfitLightPosY, eValueFloat, kNoTable, From(140), eStoredInBoth, From(144)},
    {OutfitLightPosZ, eValueFloat, kNoTable, From(140), eStoredInBoth, From(144)},
    {OutfitLightColor, eValueInt, kNoTable, From(140), eStoredInBoth, From(144)},
    {OutfitModelScaleFactor, eValueInt, kNoTable, From(142), eStoredInBoth, From(144)},
    {OutfitModelShowShadow, eValueBool, kNoTable, From(142), eStoredInBoth, From(144)},
    {OutfitModelShadowTranslucency, eValueInt, kNoTable, From(142), eStoredInBoth, From(144)},
    {OutfitModelUseToonShading, eValueBool, kNoTable, From(142), eStoredInBoth, From(144)},
    {OutfitModelToonNuances, eValueInt, kNoTable, From(142), eStoredInBoth, From(144)},
    {OutfitModelShowOutline, eValueBool, kNoTable, From(142), eStoredInBoth, From(144)},
    {OutfitModelOutlineColor, eValueInt, kNoTable, From(142), eStoredInBoth, From(144)},
    {OutfitModelOutlineWidth, eValueInt, kNoTable, From(142), eStoredInBoth, From(144)},
    {OutfitModelTextures, eValuePathList, kNoTable, From(143), eStoredInDataFiles},
    {OutfitAmbientLightColor, eValueInt, kNoTable, From(144), eStoredInBoth, From(144)},
};

// Models, 2 fields.
constexpr TSchemaField kModels[] = {
    {ModelModel, eValuePath, kNoTable, From(140), eStoredInDataFiles},
    {ModelTextures, eValuePathList, kNoTable, From(140), eStoredInDataFiles},
};

// Animations, 19 fields.
constexpr TSchemaField kAnimations[] = {
    {AnimationLoopRandom, eValueBool, kNoTable, From(1), eStoredInDataFiles},
    {AnimationOppositeDirection, eValueBool, kNoTable, Below(112), eStoredInDataFiles},
    {AnimationRandomOrder, eValueBool, kNoTable, Below(112), eStoredInDataFiles},
    {AnimationNumberOfLoops, eValueInt, kNoTable, From(1), eStoredInDataFiles},
    {AnimationPause, eValueInt, kNoTable, From(1), eStoredInDataFiles},
    {AnimationPosition, eValuePoint, kNoTable, From(1), eStoredInDataFiles},
    {AnimationAction, eValueLink, kNoTable, From(1), eStoredInDataFiles},
    {AnimationSprites, eValueSpriteList, kNoTable, From(18), eStoredInDataFiles},
    {AnimationMirror, eValueLink, kNoTable, From(23), eStoredInDataFiles},
    {AnimationDirection, eValueInt, kNoTable, From(23), eStoredInDataFiles},
    {AnimationMove, eValueBool, kNoTable, From(24), eStoredInDataFiles},
    {AnimationUseIndividualPause, eValueBool, kNoTable, From(25), eStoredInDataFiles},
    {AnimationStandingSprite, eValueSprite, kNoTable, FromTo(27, 110), eStoredInDataFiles},
    {AnimationResetPosition, eValueBool, kNoTable, FromTo(30, 110), eStoredInDataFiles},
    {AnimationCenter, eValuePoint, kNoTable, From(30), eStoredInDataFiles},
    {AnimationPropertyFrames, eValueLinkList, kNoTable, From(54), eStoredInDataFiles},
    {AnimationReplay, eValueInt, kNoTable, From(112), eStoredInDataFiles},
    {AnimationModelAnimIndex, eValueInt, kNoTable, From(142), eStoredInDataFiles},
    {AnimationModelAnimSpeed, eValueInt, kNoTable, From(142), eStoredInDataFiles},
};

// AnimationFrames, 5 fields.
constexpr TSchemaField kAnimationFrames[] = {
    {AnimationFrameIndex, eValueInt, kNoTable, From(1), eStoredInDataFiles},
    {AnimationFrameSound, eValuePath, kNoTable, From(1), eStoredInDataFiles},
    {AnimationFrameSoundVolume, eValueInt, kNoTable, From(1), eStoredInDataFiles},
    {AnimationFrameSoundBalance, eValueInt, kNoTable, From(1), eStoredInDataFiles},
    {AnimationFrameAction, eValueLink, kNoTable, From(1), eStoredInDataFiles},
};

// Interfaces, 25 fields.
constexpr TSchemaField kInterfaces[] = {
    {InterfaceScrollStepSize, eValueInt, kNoTable, kAll, eStoredInBoth, From(100)},
    {InterfaceSprite, eValueSprite, kNoTable, From(18), eStoredInDataFiles},
    {InterfaceButtons, eValueLinkList, eButtons, From(1), eStoredInDataFiles},
    {InterfaceStandardCommand, eValueLink, kNoTable, From(23), eStoredInBoth, From(100)},
    {InterfaceOffset, eValuePoint, kNoTable, From(23), eStoredInBoth, From(100)},
    {InterfaceDisplacement, eValueInt, kNoTable, From(23), eStoredInBoth, From(100)},
    {InterfaceActionTextFont, eValueLink, kNoTable, From(23), eStoredInDataFiles},
    {InterfaceActionTextRect, eValueRect, kNoTable, From(23), eStoredInDataFiles},
    {InterfaceTextOnScreen, eValueBool, kNoTable, FromTo(40, 98), eStoredInDataFiles},
    {InterfaceSize, eValueInt, kNoTable, From(23), eStoredInBoth, From(100)},
    {InterfaceBorder, eValuePointList, kNoTable, From(23), eStoredInDataFiles},
    {InterfaceLeaveAction, eValueLink, kNoTable, From(40), eStoredInDataFiles},
    {InterfaceConditions, eValueLinkList, eConditions, From(41), eStoredInDataFiles},
    {InterfaceValues, eValueLinkList, eValues, From(41), eStoredInDataFiles},
    {InterfaceItems, eValueLinkList, kNoTable, kAll, eStoredInSaveGames, FromTo(100, 113)},
    {InterfaceItemsScrollPosition, eValueInt, kNoTable, kAll, eStoredInSaveGames, From(100)},
    {InterfaceActive, eValueBool, kNoTable, FromTo(99, 113), eStoredInBoth, FromTo(100, 113)},
    {InterfaceVisible, eValueBool, kNoTable, kAll, eStoredInSaveGames, From(100)},
    {InterfaceVisibility, eValueInt, kNoTable, kAll, eStoredInSaveGames, From(100)},
    {InterfaceDestVisibility, eValueInt, kNoTable, kAll, eStoredInSaveGames, From(100)},
    {InterfaceTimeToDestVisibility, eValueInt, kNoTable, kAll, eStoredInSaveGames, From(100)},
    {InterfaceActiveCommand, eValueLink, kNoTable, From(1), eStoredInSaveGames},
    {InterfaceDrawActionText, eValueBool, kNoTable, From(99), eStoredInDataFiles},
    {InterfaceInterfaceClass, eValueLink, kNoTable, From(114), eStoredInDataFiles},
    {InterfacePosition, eValuePoint, kNoTable, kAll, eStoredInSaveGames, From(128)},
};

// InterfaceClasses, 1 field.
constexpr TSchemaField kInterfaceClasses[] = {
    {InterfaceClassName, eValueString, kNoTable, From(114), eStoredInDataFiles},
};

// Buttons, 19 fields.
constexpr TSchemaField kButtons[] = {
    {ButtonAction, eValueInt, kNoTable, Below(100), eStoredInDataFiles},
    {ButtonActiveSprite, eValueLink, kNoTable, From(25), eStoredInDataFiles},
    {ButtonInactiveSprite, eValueLink, kNoTable, From(25), eStoredInDataFiles},
    {ButtonCursor, eValueLink, kNoTable, From(15), eStoredInDataFiles},
    {ButtonName, eValueLink, kNoTable, From(23), eStoredInDataFiles},
    {ButtonConjunction, eValueLink, kNoTable, From(23), eStoredInDataFiles},
    {ButtonType, eValueInt, kNoTable, From(23), eStoredInDataFiles},
    {ButtonCommandType, eValueInt, kNoTable, From(100), eStoredInDataFiles},
    {ButtonUse, eValueInt, kNoTable, From(24), eStoredInDataFiles},
    {ButtonUseOnOwnCharacter, eValueBool, kNoTable, FromTo(40, 99), eStoredInDataFiles},
    {ButtonUseOnCurrentCharacter, eValueBool, kNoTable, From(100), eStoredInDataFiles},
    {ButtonPolygon, eValuePointList, kNoTable, From(41), eStoredInDataFiles},
    {ButtonActions, eValueLinkList, eActions, From(41), eStoredInDataFiles},
    {ButtonCondition, eValueLink, kNoTable, From(43), eStoredInDataFiles},
    {ButtonConditionNegate, eValueBool, kNoTable, From(43), eStoredInDataFiles},
    {ButtonAnimation, eValueLink, kNoTable, From(43), eStoredInDataFiles},
    {ButtonAnimations, eValueLinkList, eAnimations, From(43), eStoredInDataFiles},
    {ButtonDraggable, eValueBool, kNoTable, From(53), eStoredInDataFiles},
    {ButtonGroup, eValueLinkList, eButtons, From(60), eStoredInDataFiles},
};

// Ties each array to the table it describes. The arrays share one element type and differ only in
// length, so the compiler accepts a row that pairs an id with the wrong array, and the fields
// would then be filed under another table. The arrays are local to this file, so one that is not
// listed here cannot be reached through the accessor below. A field changed in one array can
// matter to another: InterfaceButtons links to eButtons, and ButtonGroup links back to the same
// table, so the links between tables may form loops.
constexpr TSchemaFieldList kLists[] = {
    {eCharacters, kCharacters},
    {eOutfits, kOutfits},
    {eModels, kModels},
    {eAnimations, kAnimations},
    {eAnimationFrames, kAnimationFrames},
    {eInterfaces, kInterfaces},
    {eInterfaceClasses, kInterfaceClasses},
    {eButtons, kButtons},
};

}  // namespace

// The span is a view of the eight rows and copies nothing. It stays valid for the whole run
// because kLists and the arrays it names have static storage, and the const element type keeps
// callers from changing a row through it. As the data is constexpr, it is in place before any
// dynamic initialisation, so a static object in another source file may call this from its
// constructor. The length comes from the array itself, so adding a ninth row above needs no change
// here.
std::span<const TSchemaFieldList> GetCharacterFieldLists() { return kLists; }
