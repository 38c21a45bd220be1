/*
 * Sets out, as constant tables, the fields of scenes and of what they are built from: objects, way
 * systems, points, action areas, cursors, fonts, loading screens and particles. The link columns
 * form a tree that can be followed from the scene down: SceneWaySystems leads to eWaySystems,
 * whose WaySystemPoints leads to ePoints, and PointRelations links points to one another, so that
 * last step can run in circles. Most rows belong to data files; a few scene values are also kept
 * in savegames, and some, such as SceneBrightness, in savegames alone. GetSceneFieldLists gives
 * callers the finished set.
 */
#include "game_schema_field_lists.h"

namespace {

using namespace SchemaVersions;

// Each row: id, value kind, linked table, data versions, kept in, and the savegame versions
// where they are not all of them.

// Loadings, 4 fields.
constexpr TSchemaField kLoadings[] = {
    {LoadingMusic, eValuePath, kNoTable, From(1), eKeptInData},
    {LoadingSprite, eValueSprite, kNoTable, From(1), eKeptInData},
    {LoadingStatusSprite, eValueSprite, kNoTable, From(99), eKeptInData},
    {LoadingStatusCover, eValueBool, kNoTable, From(1), eKeptInData},
};

// Scenes, 24 fields.
constexpr TSchemaField kScenes[] = {
    {SceneSprite, eValueSprite, kNoTable, From(18), eKeptInData},
    {SceneName, eValueLink, kNoTable, From(28), eKeptInData},
    {SceneBackgroundMusic, eValuePath, kNoTable, From(1), eKeptInBoth, From(43)},
    {SceneContinueMusic, eValueBool, kNoTable, From(29), eKeptInData},
    {CDTrack, eValueInt, kNoTable, From(1), eKeptInData},
    {SceneMusicVolume, eValueInt, kNoTable, From(23), eKeptInBoth, From(100)},
    {SceneMusicBalance, eValueInt, kNoTable, From(23), eKeptInBoth, From(100)},
    {SceneObjects, eValueLinkList, eObjects, From(1), eKeptInData},
    {SceneScrollOnEdges, eValueBool, kNoTable, From(17), eKeptInBoth, From(100)},
    {SceneIsMenu, eValueBool, kNoTable, From(23), eKeptInData},
    {SceneCursor, eValueLink, kNoTable, From(23), eKeptInData},
    {SceneSavegameAreas, eValueRectList, kNoTable, From(23), eKeptInData},
    {SceneSavegameScrollStep, eValueInt, kNoTable, From(23), eKeptInData},
    {SceneValues, eValueLinkList, eValues, From(24), eKeptInData},
    {SceneConditions, eValueLinkList, eConditions, From(24), eKeptInData},
    {SceneActions, eValueLinkList, eActions, From(24), eKeptInData},
    {SceneSavegameFont, eValueLink, eFonts, From(25), eKeptInData},
    {SceneParticleSystem, eValueLink, eParticleContainers, From(41), eKeptInData},
    {SceneLightMap, eValuePath, kNoTable, From(46), eKeptInBoth, From(46)},
    {SceneScrollableArea, eValueRect, kNoTable, From(54), eKeptInBoth, From(54)},
    {SceneBrightness, eValueInt, kNoTable, kAll, eKeptInSavegame, From(100)},
    {SceneWaySystems, eValueLinkList, eWaySystems, From(99), eKeptInData},
    {SceneCurrentWaySystem, eValueLink, kNoTable, From(99), eKeptInBoth, From(99)},
    {SceneActionAreas, eValueLinkList, eActionAreas, From(120), eKeptInData},
};

// Points, 3 fields.
constexpr TSchemaField kPoints[] = {
    {PointSize, eValueInt, kNoTable, From(1), eKeptInData},
    {PointPosition, eValuePoint, kNoTable, From(1), eKeptInData},
    {PointRelations, eValueLinkList, ePoints, From(1), eKeptInData},
};

// WaySystems, 2 fields.
constexpr TSchemaField kWaySystems[] = {
    {WaySystemBorder, eValuePointList, kNoTable, From(1), eKeptInData},
    {WaySystemPoints, eValueLinkList, ePoints, From(1), eKeptInData},
};

// Objects, 24 fields.
constexpr TSchemaField kObjects[] = {
    {ObjectName, eValueLink, kNoTable, From(23), eKeptInData},
    {ObjectPolygon, eValuePointList, kNoTable, From(25), eKeptInData},
    {ObjectDirection, eValueInt, kNoTable, From(13), eKeptInData},
    {ObjectCondition, eValueLink, kNoTable, From(1), eKeptInData},
    {ObjectSprite, eValueLink, kNoTable, From(1), eKeptInData},
    {ObjectAnimation, eValueLink, kNoTable, From(1), eKeptInData},
    {ObjectActions, eValueLinkList, eActions, From(1), eKeptInData},
    {ObjectSprites, eValueLinkList, kNoTable, Below(23), eKeptInData},
    {ObjectConditions, eValueLinkList, eConditions, From(1), eKeptInData},
    {ObjectAnimations, eValueLinkList, eAnimations, From(1), eKeptInData},
    {ObjectCenter, eValueInt, kNoTable, From(24), eKeptInData},
    {ObjectValues, eValueLinkList, eValues, From(24), eKeptInData},
    {ObjectPosition, eValuePoint, kNoTable, From(24), eKeptInData},
    {ObjectIsItem, eValueBool, kNoTable, From(25), eKeptInData},
    {ObjectConditionNegate, eValueBool, kNoTable, From(26), eKeptInData},
    {ObjectIsWalkable, eValueBool, kNoTable, From(38), eKeptInData},
    {ObjectParticleSystem, eValueLink, eParticleContainers, From(41), eKeptInData},
    {ObjectScrollFactorX, eValueInt, kNoTable, From(42), eKeptInData},
    {ObjectScrollFactorY, eValueInt, kNoTable, From(42), eKeptInData},
    {ObjectVisibility, eValueInt, kNoTable, kAll, eKeptInSavegame, From(100)},
    {ObjectDestVisibility, eValueInt, kNoTable, kAll, eKeptInSavegame, From(100)},
    {ObjectTimeToDestVisibility, eValueInt, kNoTable, kAll, eKeptInSavegame, From(100)},
    {ObjectSnoopAnimation, eValueLink, eAnimations, From(117), eKeptInData},
    {ObjectSnoopAnimationPos, eValuePoint, kNoTable, From(117), eKeptInData},
};

// ActionAreas, 2 fields.
constexpr TSchemaField kActionAreas[] = {
    {ActionAreaPolygon, eValuePointList, kNoTable, From(120), eKeptInData},
    {ActionAreaActions, eValueLinkList, eAreaActions, From(120), eKeptInData},
};

// AreaActions, 3 fields.
constexpr TSchemaField kAreaActions[] = {
    {AreaActionCharacter, eValueLink, eCharacters, From(120), eKeptInData},
    {AreaActionExecuteAlways, eValueBool, kNoTable, From(120), eKeptInData},
    {AreaActionAction, eValueLink, eActions, From(120), eKeptInData},
};

// Sprites, 1 field.
constexpr TSchemaField kSprites[] = {
    {SpriteSprite, eValueSprite, kNoTable, From(18), eKeptInData},
};

// Cursors, 5 fields.
constexpr TSchemaField kCursors[] = {
    {CursorSpritesActive, eValueSpriteList, kNoTable, FromTo(18, 98), eKeptInData},
    {CursorSpritesInActive, eValueSpriteList, kNoTable, FromTo(18, 98), eKeptInData},
    {CursorActiveAnimation, eValueLink, kNoTable, From(99), eKeptInData},
    {CursorInactiveAnimation, eValueLink, kNoTable, From(99), eKeptInData},
    {CursorHotspot, eValuePoint, kNoTable, FromTo(18, 99), eKeptInData},
};

// Fonts, 9 fields.
constexpr TSchemaField kFonts[] = {
    {FontSprite, eValueSprite, kNoTable, From(23), eKeptInData},
    {FontLetters, eValueRectList, kNoTable, From(1), eKeptInData},
    {FontAlphabet, eValueString, kNoTable, From(23), eKeptInData},
    {FontLetterSpacing, eValueInt, kNoTable, From(23), eKeptInData},
    {VerticalLetterSpacing, eValueInt, kNoTable, From(42), eKeptInData},
    {FontSpaceWidth, eValueInt, kNoTable, From(100), eKeptInData},
    {FontAutoLineBreak, eValueBool, kNoTable, From(100), eKeptInData},
    {FontLineWidth, eValueInt, kNoTable, From(100), eKeptInData},
    {FontKerning, eValueString, kNoTable, From(138), eKeptInData},
};

// Particles, 51 fields.
constexpr TSchemaField kParticles[] = {
    {ParticleTexture, eValuePath, kNoTable, From(41), eKeptInData},
    {ParticleMaterialMode, eValueInt, kNoTable, From(41), eKeptInData},
    {ParticleTilesX, eValueInt, kNoTable, From(41), eKeptInData},
    {ParticleTilesY, eValueInt, kNoTable, From(41), eKeptInData},
    {ParticleType, eValueInt, kNoTable, From(41), eKeptInData},
    {ParticleXPos, eValueFloat, kNoTable, From(41), eKeptInData},
    {ParticleYPos, eValueFloat, kNoTable, From(41), eKeptInData},
    {ParticleEmitterType, eValueInt, kNoTable, From(41), eKeptInData},
    {ParticleEmitterWidth, eValueFloat, kNoTable, From(41), eKeptInData},
    {ParticleEmitterHeight, eValueFloat, kNoTable, From(41), eKeptInData},
    {ParticleEmitterDepth, eValueFloat, kNoTable, From(41), eKeptInData},
    {ParticleMaxParticles, eValueInt, kNoTable, From(41), eKeptInData},
    {ParticlePerTime, eValueFloat, kNoTable, From(41), eKeptInData},
    {ParticlePhiX, eValueInt, kNoTable, From(41), eKeptInData},
    {ParticlePhiY, eValueInt, kNoTable, From(41), eKeptInData},
    {ParticleMinSize, eValueFloat, kNoTable, From(41), eKeptInData},
    {ParticleMaxSize, eValueFloat, kNoTable, From(41), eKeptInData},
    {ParticleMinVelocity, eValueFloat, kNoTable, From(41), eKeptInData},
    {ParticleMaxVelocity, eValueFloat, kNoTable, From(41), eKeptInData},
    {ParticleMinLife, eValueInt, kNoTable, From(41), eKeptInData},
    {ParticleMaxLife, eValueInt, kNoTable, From(41), eKeptInData},
    {ParticleMinColor, eValueInt, kNoTable, From(41), eKeptInData},
    {ParticleMaxColor, eValueInt, kNoTable, From(41), eKeptInData},
    {ParticleRotationX, eValueInt, kNoTable, From(41), eKeptInData},
    {ParticleRotationZ, eValueInt, kNoTable, From(41), eKeptInData},
    {ParticleActiveStages, eValueInt, kNoTable, From(41), eKeptInData},
    {ParticleBlendColor0, eValueInt, kNoTable, From(41), eKeptInData},
    {ParticleBlendColor1, eValueInt, kNoTable, From(41), eKeptInData},
    {ParticleBlendColor2, eValueInt, kNoTable, From(41), eKeptInData},
    {ParticleBlendColor3, eValueInt, kNoTable, From(41), eKeptInData},
    {ParticleBlendColorCurve0, eValueFloatList, kNoTable, From(41), eKeptInData},
    {ParticleBlendColorCurve1, eValueFloatList, kNoTable, From(41), eKeptInData},
    {ParticleBlendColorCurve2, eValueFloatList, kNoTable, From(41), eKeptInData},
    {ParticleBlendColorCurve3, eValueFloatList, kNoTable, From(41), eKeptInData},
    {ParticleColorControlPoints0, eValueIntList, kNoTable, From(41), eKeptInData},
    {ParticleColorControlPoints1, eValueIntList, kNoTable, From(41), eKeptInData},
    {ParticleColorControlPoints2, eValueIntList, kNoTable, From(41), eKeptInData},
    {ParticleColorControlPoints3, eValueIntList, kNoTable, From(41), eKeptInData},
    {ParticleForceType, eValueInt, kNoTable, From(41), eKeptInData},
    {ParticleForceStrength, eValueFloat, kNoTable, From(41), eKeptInData},
    {ParticleForceRotationX, eValueInt, kNoTable, From(41), eKeptInData},
    {ParticleForceRotationZ, eValueInt, kNoTable, From(41), eKeptInData},
    {ParticleForceXPos, eValueFloat, kNoTable, From(41), eKeptInData},
    {ParticleForceYPos, eValueFloat, kNoTable, From(41), eKeptInData},
    {ParticleForceZPos, eValueFloat, kNoTable, From(41), eKeptInData},
    {ParticleForceBlend, eValueFloat, kNoTable, From(41), eKeptInData},
    {ParticleBlendSizeCurve, eValueFloatList, kNoTable, From(41), eKeptInData},
    {ParticleSizeControlPoints, eValueIntList, kNoTable, From(41), eKeptInData},
    {ParticleBlendMaxTile, eValueInt, kNoTable, From(41), eKeptInData},
    {ParticleBlendTilesCurve, eValueFloatList, kNoTable, From(41), eKeptInData},
    {ParticleBlendTilesControlPoints, eValueIntList, kNoTable, From(41), eKeptInData},
};

// ParticleContainers, 4 fields.
constexpr TSchemaField kParticleContainers[] = {
    {ParticleContainerParticles, eValueLinkList, eParticles, From(1), eKeptInData},
    {ParticleContainerCameraZPosition, eValueFloat, kNoTable, From(41), eKeptInData},
    {ParticleContainerCameraZoom, eValueFloat, kNoTable, From(41), eKeptInData},
    {ParticleContainerLeadTime, eValueInt, kNoTable, From(41), eKeptInData},
};

// Each entry joins a table id to its rows, and since the arrays differ in length, from one row for
// eSprites to 51 for eParticles, the entry must take its array whole. Ranges of fields in one
// table may overlap by a version, so check each row by itself. In eCursors the sprite lists are
// FromTo(18, 98), the hotspot is FromTo(18, 99) and the animations are From(99): version 98 has
// sprite lists and hotspot, version 99 has hotspot and animations, and version 100 has the
// animations alone. Below(23) on ObjectSprites is {-1, 23}, which admits version 22 and refuses
// 23.
constexpr TSchemaFieldList kLists[] = {
    {eLoadings, kLoadings},       {eScenes, kScenes},
    {ePoints, kPoints},           {eWaySystems, kWaySystems},
    {eObjects, kObjects},         {eActionAreas, kActionAreas},
    {eAreaActions, kAreaActions}, {eSprites, kSprites},
    {eCursors, kCursors},         {eFonts, kFonts},
    {eParticles, kParticles},     {eParticleContainers, kParticleContainers},
};

}  // namespace

// This is the one name here with external linkage; the arrays lie in an unnamed namespace, which
// is why kLists can be defined under the same name beside GetCharacterFieldLists without a clash
// at link time. The two functions return separate sets, and a caller that follows links needs
// both: AreaActionCharacter points into eCharacters and ObjectAnimations into eAnimations, and
// those tables are listed in the other set. The span refers to static constant data, twelve
// entries at present, so it stays valid after the call and must not be freed.
std::span<const TSchemaFieldList> GetSceneFieldLists() { return kLists; }
