/*
 * Sets out, as constant tables, which fields characters, outfits, models, animations, interfaces
 * and buttons have, what kind of value each holds, and which file versions contain it. The rows
 * sit in one array per table, kLists ties each array to its table id, and GetCharacterFieldLists
 * hands the whole set to callers, so the one function here does no work of its own. Data files and
 * savegames are judged by separate ranges, because a value may have entered them at different
 * times. OutfitCameraHeight, for example, is in data files from version 140 but in savegames from
 * 144, so a savegame of version 143 lacks it.
 */
#include "game_schema_field_lists.h"

namespace {

using namespace SchemaVersions;

// Each row: id, value kind, linked table, data versions, kept in, and the savegame versions
// where they are not all of them.

// Characters, 49 fields.
constexpr TSchemaField kCharacters[] = {
    {CharacterName, eValueLink, kNoTable, From(23), eKeptInData},
    {CharacterWalkingSound, eValuePath, kNoTable, From(23), eKeptInBoth},
    {CharacterInterfaces, eValueLinkList, eInterfaces, From(2), eKeptInData},
    {CharacterFont, eValueLink, kNoTable, From(23), eKeptInData},
    {CharacterCurrentOutfit, eValueLink, kNoTable, From(23), eKeptInBoth},
    {CharacterCurrentCommentSet, eValueLink, kNoTable, From(23), eKeptInBoth},
    {CharacterDialogCursor, eValueLink, kNoTable, From(23), eKeptInData},
    {CharacterDialogs, eValueLinkList, eDialogs, From(23), eKeptInData},
    {CharacterTexts, eValueLinkList, eTexts, FromTo(23, 31), eKeptInData},
    {CharacterActions, eValueLinkList, eActions, From(23), eKeptInData},
    {CharacterOutfits, eValueLinkList, eOutfits, From(23), eKeptInData},
    {CharacterCommentSets, eValueLinkList, eCommentSets, From(23), eKeptInData},
    {CharacterStartObject, eValueLink, kNoTable, From(23), eKeptInData},
    {CharacterValues, eValueLinkList, eValues, From(24), eKeptInData},
    {CharacterConditions, eValueLinkList, eConditions, From(24), eKeptInData},
    {CharacterScale, eValueBool, kNoTable, From(41), eKeptInData},
    {CharacterActiveDialogFont, eValueLink, kNoTable, From(41), eKeptInData},
    {CharacterInactiveDialogFont, eValueLink, kNoTable, From(57), eKeptInData},
    {CharacterDialogArea, eValueRect, kNoTable, From(41), eKeptInData},
    {CharacterDialogActiveScrollUp, eValueSprite, kNoTable, From(41), eKeptInData},
    {CharacterDialogInactiveScrollUp, eValueSprite, kNoTable, From(41), eKeptInData},
    {CharacterDialogActiveScrollDown, eValueSprite, kNoTable, From(41), eKeptInData},
    {CharacterDialogInactiveScrollDown, eValueSprite, kNoTable, From(41), eKeptInData},
    {CharacterDialogSprite, eValueSprite, kNoTable, From(41), eKeptInData},
    {CharacterDialogVerticalSpace, eValueInt, kNoTable, From(41), eKeptInData},
    {CharacterActive, eValueBool, kNoTable, From(1), eKeptInSavegame},
    {CharacterScene, eValueLink, kNoTable, From(1), eKeptInSavegame},
    {CharacterFollowCharacter, eValueLink, kNoTable, From(1), eKeptInSavegame},
    {CharacterActionCharacter, eValueLink, kNoTable, From(1), eKeptInSavegame},
    {CharacterFollowAction, eValueLink, kNoTable, From(1), eKeptInSavegame},
    {CharacterFollowReachDistance, eValueInt, kNoTable, From(1), eKeptInSavegame},
    {CharacterAnimState, eValueInt, kNoTable, From(1), eKeptInSavegame},
    {CharacterDirection, eValueInt, kNoTable, From(1), eKeptInSavegame},
    {CharacterState, eValueInt, kNoTable, From(1), eKeptInSavegame},
    {CharacterPosition, eValuePoint, kNoTable, From(1), eKeptInSavegame},
    {CharacterDestination, eValuePoint, kNoTable, From(1), eKeptInSavegame},
    {CharacterDestinationObject, eValueLink, kNoTable, From(1), eKeptInSavegame},
    {CharacterActiveCommand, eValueLink, kNoTable, From(1), eKeptInSavegame},
    {CharacterInterfaceWithItems, eValueLink, kNoTable, kAll, eKeptInSavegame, FromTo(100, 113)},
    {CharacterAlpha, eValueInt, kNoTable, kAll, eKeptInSavegame, FromTo(47, 99)},
    {CharacterDestAlpha, eValueInt, kNoTable, kAll, eKeptInSavegame, FromTo(47, 99)},
    {CharacterTimeToDestAlpha, eValueInt, kNoTable, kAll, eKeptInSavegame, FromTo(47, 99)},
    {CharacterAnimIndex, eValueInt, kNoTable, kAll, eKeptInSavegame, From(51)},
    {CharacterScaleFactor, eValueInt, kNoTable, From(52), eKeptInBoth, From(52)},
    {CharacterVisibility, eValueInt, kNoTable, kAll, eKeptInSavegame, From(100)},
    {CharacterDestVisibility, eValueInt, kNoTable, kAll, eKeptInSavegame, From(100)},
    {CharacterTimeToDestVisibility, eValueInt, kNoTable, kAll, eKeptInSavegame, From(100)},
    {CharacterItems, eValueLinkList, kNoTable, kAll, eKeptInSavegame, From(114)},
    {CharacterTint, eValueInt, kNoTable, kAll, eKeptInSavegame, From(115)},
};

// Outfits, 25 fields. Their 3D model colours, unlike all others, are 0xRRGGBB.
constexpr TSchemaField kOutfits[] = {
    {OutfitWalkAnimations, eValueLinkList, eAnimations, From(1), eKeptInData},
    {OutfitTalkAnimations, eValueLinkList, eAnimations, From(1), eKeptInData},
    {OutfitRandomAnimations, eValueLinkList, eAnimations, From(1), eKeptInData},
    {OutfitCharacterAnimations, eValueLinkList, eAnimations, From(1), eKeptInData},
    {OutfitStandingAnimations, eValueLinkList, eAnimations, From(38), eKeptInData},
    {OutfitCharacterSpeed, eValueInt, kNoTable, From(1), eKeptInBoth},
    {OutfitModel, eValuePath, kNoTable, From(140), eKeptInData},
    {OutfitCameraDistance, eValueFloat, kNoTable, FromTo(140, 141), eKeptInData},
    {OutfitCameraHeight, eValueInt, kNoTable, From(140), eKeptInBoth, From(144)},
    {OutfitCameraAngle, eValueInt, kNoTable, From(140), eKeptInBoth, From(144)},
    {OutfitUseLight, eValueBool, kNoTable, From(140), eKeptInBoth, From(144)},
    {OutfitLightPosX, eValueFloat, kNoTable, From(140), eKeptInBoth, From(144)},
    {OutfitLightPosY, eValueFloat, kNoTable, From(140), eKeptInBoth, From(144)},
    {OutfitLightPosZ, eValueFloat, kNoTable, From(140), eKeptInBoth, From(144)},
    {OutfitLightColor, eValueInt, kNoTable, From(140), eKeptInBoth, From(144)},
    {OutfitModelScaleFactor, eValueInt, kNoTable, From(142), eKeptInBoth, From(144)},
    {OutfitModelShowShadow, eValueBool, kNoTable, From(142), eKeptInBoth, From(144)},
    {OutfitModelShadowTranslucency, eValueInt, kNoTable, From(142), eKeptInBoth, From(144)},
    {OutfitModelUseToonShading, eValueBool, kNoTable, From(142), eKeptInBoth, From(144)},
    {OutfitModelToonNuances, eValueInt, kNoTable, From(142), eKeptInBoth, From(144)},
    {OutfitModelShowOutline, eValueBool, kNoTable, From(142), eKeptInBoth, From(144)},
    {OutfitModelOutlineColor, eValueInt, kNoTable, From(142), eKeptInBoth, From(144)},
    {OutfitModelOutlineWidth, eValueInt, kNoTable, From(142), eKeptInBoth, From(144)},
    {OutfitModelTextures, eValuePathList, kNoTable, From(143), eKeptInData},
    {OutfitAmbientLightColor, eValueInt, kNoTable, From(144), eKeptInBoth, From(144)},
};

// Models, 2 fields.
constexpr TSchemaField kModels[] = {
    {ModelModel, eValuePath, kNoTable, From(140), eKeptInData},
    {ModelTextures, eValuePathList, kNoTable, From(140), eKeptInData},
};

// Animations, 19 fields.
constexpr TSchemaField kAnimations[] = {
    {AnimationLoopRandom, eValueBool, kNoTable, From(1), eKeptInData},
    {AnimationOppositeDirection, eValueBool, kNoTable, Below(112), eKeptInData},
    {AnimationRandomOrder, eValueBool, kNoTable, Below(112), eKeptInData},
    {AnimationNumberOfLoops, eValueInt, kNoTable, From(1), eKeptInData},
    {AnimationPause, eValueInt, kNoTable, From(1), eKeptInData},
    {AnimationPosition, eValuePoint, kNoTable, From(1), eKeptInData},
    {AnimationAction, eValueLink, kNoTable, From(1), eKeptInData},
    {AnimationSprites, eValueSpriteList, kNoTable, From(18), eKeptInData},
    {AnimationMirror, eValueLink, kNoTable, From(23), eKeptInData},
    {AnimationDirection, eValueInt, kNoTable, From(23), eKeptInData},
    {AnimationMove, eValueBool, kNoTable, From(24), eKeptInData},
    {AnimationUseIndividualPause, eValueBool, kNoTable, From(25), eKeptInData},
    {AnimationStandingSprite, eValueSprite, kNoTable, FromTo(27, 110), eKeptInData},
    {AnimationResetPosition, eValueBool, kNoTable, FromTo(30, 110), eKeptInData},
    {AnimationCenter, eValuePoint, kNoTable, From(30), eKeptInData},
    {AnimationPropertyFrames, eValueLinkList, kNoTable, From(54), eKeptInData},
    {AnimationReplay, eValueInt, kNoTable, From(112), eKeptInData},
    {AnimationModelAnimIndex, eValueInt, kNoTable, From(142), eKeptInData},
    {AnimationModelAnimSpeed, eValueInt, kNoTable, From(142), eKeptInData},
};

// AnimationFrames, 5 fields.
constexpr TSchemaField kAnimationFrames[] = {
    {AnimationFrameIndex, eValueInt, kNoTable, From(1), eKeptInData},
    {AnimationFrameSound, eValuePath, kNoTable, From(1), eKeptInData},
    {AnimationFrameSoundVolume, eValueInt, kNoTable, From(1), eKeptInData},
    {AnimationFrameSoundBalance, eValueInt, kNoTable, From(1), eKeptInData},
    {AnimationFrameAction, eValueLink, kNoTable, From(1), eKeptInData},
};

// Interfaces, 25 fields.
constexpr TSchemaField kInterfaces[] = {
    {InterfaceScrollStepSize, eValueInt, kNoTable, kAll, eKeptInBoth, From(100)},
    {InterfaceSprite, eValueSprite, kNoTable, From(18), eKeptInData},
    {InterfaceButtons, eValueLinkList, eButtons, From(1), eKeptInData},
    {InterfaceStandardCommand, eValueLink, kNoTable, From(23), eKeptInBoth, From(100)},
    {InterfaceOffset, eValuePoint, kNoTable, From(23), eKeptInBoth, From(100)},
    {InterfaceDisplacement, eValueInt, kNoTable, From(23), eKeptInBoth, From(100)},
    {InterfaceActionTextFont, eValueLink, kNoTable, From(23), eKeptInData},
    {InterfaceActionTextRect, eValueRect, kNoTable, From(23), eKeptInData},
    {InterfaceTextOnScreen, eValueBool, kNoTable, FromTo(40, 98), eKeptInData},
    {InterfaceSize, eValueInt, kNoTable, From(23), eKeptInBoth, From(100)},
    {InterfaceBorder, eValuePointList, kNoTable, From(23), eKeptInData},
    {InterfaceLeaveAction, eValueLink, kNoTable, From(40), eKeptInData},
    {InterfaceConditions, eValueLinkList, eConditions, From(41), eKeptInData},
    {InterfaceValues, eValueLinkList, eValues, From(41), eKeptInData},
    {InterfaceItems, eValueLinkList, kNoTable, kAll, eKeptInSavegame, FromTo(100, 113)},
    {InterfaceItemsScrollPosition, eValueInt, kNoTable, kAll, eKeptInSavegame, From(100)},
    {InterfaceActive, eValueBool, kNoTable, FromTo(99, 113), eKeptInBoth, FromTo(100, 113)},
    {InterfaceVisible, eValueBool, kNoTable, kAll, eKeptInSavegame, From(100)},
    {InterfaceVisibility, eValueInt, kNoTable, kAll, eKeptInSavegame, From(100)},
    {InterfaceDestVisibility, eValueInt, kNoTable, kAll, eKeptInSavegame, From(100)},
    {InterfaceTimeToDestVisibility, eValueInt, kNoTable, kAll, eKeptInSavegame, From(100)},
    {InterfaceActiveCommand, eValueLink, kNoTable, From(1), eKeptInSavegame},
    {InterfaceDrawActionText, eValueBool, kNoTable, From(99), eKeptInData},
    {InterfaceInterfaceClass, eValueLink, kNoTable, From(114), eKeptInData},
    {InterfacePosition, eValuePoint, kNoTable, kAll, eKeptInSavegame, From(128)},
};

// InterfaceClasses, 1 field.
constexpr TSchemaField kInterfaceClasses[] = {
    {InterfaceClassName, eValueString, kNoTable, From(114), eKeptInData},
};

// Buttons, 19 fields.
constexpr TSchemaField kButtons[] = {
    {ButtonAction, eValueInt, kNoTable, Below(100), eKeptInData},
    {ButtonActiveSprite, eValueLink, kNoTable, From(25), eKeptInData},
    {ButtonInactiveSprite, eValueLink, kNoTable, From(25), eKeptInData},
    {ButtonCursor, eValueLink, kNoTable, From(15), eKeptInData},
    {ButtonName, eValueLink, kNoTable, From(23), eKeptInData},
    {ButtonConjunction, eValueLink, kNoTable, From(23), eKeptInData},
    {ButtonType, eValueInt, kNoTable, From(23), eKeptInData},
    {ButtonCommandType, eValueInt, kNoTable, From(100), eKeptInData},
    {ButtonUse, eValueInt, kNoTable, From(24), eKeptInData},
    {ButtonUseOnOwnCharacter, eValueBool, kNoTable, FromTo(40, 99), eKeptInData},
    {ButtonUseOnCurrentCharacter, eValueBool, kNoTable, From(100), eKeptInData},
    {ButtonPolygon, eValuePointList, kNoTable, From(41), eKeptInData},
    {ButtonActions, eValueLinkList, eActions, From(41), eKeptInData},
    {ButtonCondition, eValueLink, kNoTable, From(43), eKeptInData},
    {ButtonConditionNegate, eValueBool, kNoTable, From(43), eKeptInData},
    {ButtonAnimation, eValueLink, kNoTable, From(43), eKeptInData},
    {ButtonAnimations, eValueLinkList, eAnimations, From(43), eKeptInData},
    {ButtonDraggable, eValueBool, kNoTable, From(53), eKeptInData},
    {ButtonGroup, eValueLinkList, eButtons, From(60), eKeptInData},
};

// Rows carry no mark of the table that owns them, so the pairing here alone decides whose fields
// they are, and an array left out never reaches callers. The linked table inside a row is
// something else: it is where the link points, as with ButtonGroup, which belongs to eButtons and
// also links to it. When changing a range, note that FromTo includes its last version. FromTo(47,
// 99) becomes {47, 100}, so CharacterAlpha is in a savegame of version 99 and gone from 100, which
// is where CharacterVisibility with From(100) begins. Ending the first range at 100 would put both
// in the same savegame.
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

// The array converts to a span, which is a pointer and a length, so nothing is copied. kLists has
// static storage, which keeps the view valid for the whole run, and callers may hold on to it but
// cannot write through it. The length comes from the array itself, eight entries at present, so a
// new entry in kLists is passed on without a change here. Because kLists is constexpr it exists
// before any dynamic initialisation, and calling this from another static initialiser does not
// depend on the order of source files. Entries arrive in the order written above, which is not
// sorted by name.
std::span<const TSchemaFieldList> GetCharacterFieldLists() { return kLists; }
