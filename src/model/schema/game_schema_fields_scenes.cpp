/*
 * Static field rows for twelve tables, from scenes and the objects, way systems and action areas
 * they link to, through to cursors, fonts and particles. Only the scene and object tables hold
 * rows that reach savegames; the other ten are kept in data files alone. Links cross table borders
 * by id: a scene lists action areas, an action area lists area actions, and an area action links
 * to a character and an action. Replaced fields stay as rows with a closed range, as with the
 * cursor sprite lists, whose range ends at 98 while the two cursor animation links start at 99.
 * The rows leave through one list of table ids and arrays.
 */
#include "model/schema/game_schema_field_lists.h"

namespace {

using namespace SchemaVersions;

// Each row: id, value kind, linked table, data versions, kept in, and the savegame versions
// where they are not all of them.

// Loadings, 4 fields.
constexpr TSchemaField kLoadings[] = {
    {LoadingMusic, eValuePath, kNoTable, From(1), eStoredInDataFiles},
    {LoadingSprite, eValueSprite, kNoTable, From(1), eStoredInDataFiles},
    {LoadingStatusSprite, eValueSprite, kNoTable, From(99), eStoredInDataFiles},
    {LoadingStatusCover, eValueBool, kNoTable, From(1), eStoredInDataFiles},
};

// Scenes, 24 fields.
constexpr TSchemaField kScenes[] = {
    {SceneSprite, eValueSprite, kNoTable, From(18), eStoredInDataFiles},
    {SceneName, eValueLink, kNoTable, From(28), eStoredInDataFiles},
    {SceneBackgroundMusic, eValuePath, kNoTable, From(1), eStoredInBoth, From(43)},
    {SceneContinueMusic, eValueBool, kNoTable, From(29), eStoredInDataFiles},
    {CDTrack, eValueInt, kNoTable, From(1), eStoredInDataFiles},
    {SceneMusicVolume, eValueInt, kNoTable, From(23), eStoredInBoth, From(100)},
    {SceneMusicBalance, eValueInt, kNoTable, From(23), eStoredInBoth, From(100)},
    {SceneObjects, eValueLinkList, eObjects, From(1), eStoredInDataFiles},
    {SceneScrollOnEdges, eValueBool, kNoTable, From(17), eStoredInBoth, From(100)},
    {SceneIsMenu, eValueBool, kNoTable, From(23), eStoredInDataFiles},
    {SceneCursor, eValueLink, kNoTable, From(23), eStoredInDataFiles},
    {SceneSavegameAreas, eValueRectList, kNoTable, From(23), eStoredInDataFiles},
    {SceneSavegameScrollStep, eValueInt, kNoTable, From(23), eStoredInDataFiles},
    {SceneValues, eValueLinkList, eValues, From(24), eStoredInDataFiles},
    {SceneConditions, eValueLinkList, eConditions, From(24), eStoredInDataFiles},
    {SceneActions, eValueLinkList, eActions, From(24), eStoredInDataFiles},
    {SceneSavegameFont, eValueLink, eFonts, From(25), eStoredInDataFiles},
    {SceneParticleSystem, eValueLink, eParticleContainers, From(41), eStoredInDataFiles},
    {SceneLightMap, eValuePath, kNoTable, From(46), eStoredInBoth, From(46)},
    {SceneScrollableArea, eValueRect, kNoTable, From(54), eStoredInBoth, From(54)},
    {SceneBrightness, eValueInt, kNoTable, kAll, eStoredInSaveGames, From(100)},
    {SceneWaySystems, eValueLinkList, eWaySystems, From(99), eStoredInDataFiles},
    {SceneCurrentWaySystem, eValueLink, kNoTable, From(99), eStoredInBoth, From(99)},
    {SceneActionAreas, eValueLinkList, eActionAreas, From(120), eStoredInDataFiles},
};

// Points, 3 fields.
constexpr TSchemaField kPoints[] = {
    {PointSize, eValueInt, kNoTable, From(1), eStoredInDataFiles},
    {PointPosition, eValuePoint, kNoTable, From(1), eStoredInDataFiles},
    {PointRelations, eValueLinkList, ePoints, From(1), eStoredInDataFiles},
};

// WaySystems, 2 fields.
constexpr TSchemaField kWaySystems[] = {
    {WaySystemBorder, eValuePointList, kNoTable, From(1), eStoredInDataFiles},
    {WaySystemPoints, eValueLinkList, ePoints, From(1), eStoredInDataFiles},
};

// Objects, 24 fields.
constexpr TSchemaField kObjects[] = {
    {ObjectName, eValueLink, kNoTable, From(23), eStoredInDataFiles},
    {ObjectPolygon, eValuePointList, kNoTable, From(25), eStoredInDataFiles},
    {ObjectDirection, eValueInt, kNoTable, From(13), eStoredInDataFiles},
    {ObjectCondition, eValueLink, kNoTable, From(1), eStoredInDataFiles},
    {ObjectSprite, eValueLink, kNoTable, From(1), eStoredInDataFiles},
    {ObjectAnimation, eValueLink, kNoTable, From(1), eStoredInDataFiles},
    {ObjectActions, eValueLinkList, eActions, From(1), eStoredInDataFiles},
    {ObjectSprites, eValueLinkList, kNoTable, Below(23), eStoredInDataFiles},
    {ObjectConditions, eValueLinkList, eConditions, From(1), eStoredInDataFiles},
    {ObjectAnimations, eValueLinkList, eAnimations, From(1), eStoredInDataFiles},
    {ObjectCenter, eValueInt, kNoTable, From(24), eStoredInDataFiles},
    {ObjectValues, eValueLinkList, eValues, From(24), eStoredInDataFiles},
    {ObjectPosition, eValuePoint, kNoTable, From(24), eStoredInDataFiles},
    {ObjectIsItem, eValueBool, kNoTable, From(25), eStoredInDataFiles},
    {ObjectConditionNegate, eValueBool, kNoTable, From(26), eStoredInDataFiles},
    {ObjectIsWalkable, eValueBool, kNoTable, From(38), eStoredInDataFiles},
    {ObjectParticleSystem, eValueLink, eParticleContainers, From(41), eStoredInDataFiles},
    {ObjectScrollFactorX, eValueInt, kNoTable, From(42), eStoredInDataFiles},
    {ObjectScrollFactorY, eValueInt, kNoTable, From(42), eStoredInDataFiles},
    {ObjectVisibility, eValueInt, kNoTable, kAll, eStoredInSaveGames, From(100)},
    {ObjectDestVisibility, eValueInt, kNoTable, kAll, eStoredInSaveGames, From(100)},
    {ObjectTimeToDestVisibility, eValueInt, kNoTable, kAll, eStoredInSaveGames, From(100)},
    {ObjectSnoopAnimation, eValueLink, eAnimations, From(117), eStoredInDataFiles},
    {ObjectSnoopAnimationPos, eValuePoint, kNoTable, From(117), eStoredInDataFiles},
};

// ActionAreas, 2 fields.
constexpr TSchemaField kActionAreas[] = {
    {ActionAreaPolygon, eValuePointList, kNoTable, From(120), eStoredInDataFiles},
    {ActionAreaActions, eValueLinkList, eAreaActions, From(120), eStoredInDataFiles},
};

// AreaActions, 3 fields.
constexpr TSchemaField kAreaActions[] = {
    {AreaActionCharacter, eValueLink, eCharacters, From(120), eStoredInDataFiles},
    {AreaActionExecuteAlways, eValueBool, kNoTable, From(120), eStoredInDataFiles},
    {AreaActionAction, eValueLink, eActions, From(120), eStoredInDataFiles},
};

// Sprites, 1 field.
constexpr TSchemaField kSprites[] = {
    {SpriteSprite, eValueSprite, kNoTable, From(18), eStoredInDataFiles},
};

// Cursors, 5 fields.
constexpr TSchemaField kCursors[] = {
    {CursorSpritesActive, eValueSpriteList, kNoTable, FromTo(18, 98), eStoredInDataFiles},
    {CursorSpritesInActive, eValueSpriteList, kNoTable, FromTo(18, 98), eStoredInDataFiles},
    {CursorActiveAnimation, eValueLink, kNoTable, From(99), eStoredInDataFiles},
    {CursorInactiveAnimation, eValueLink, kNoTable, From(99), eStoredInDataFiles},
    {CursorHotspot, eValuePoint, kNoTable, FromTo(18, 99), eStoredInDataFiles},
};

// Fonts, 9 fields.
constexpr TSchemaField kFonts[] = {
    {FontSprite, eValueSprite, kNoTable, From(23), eStoredInDataFiles},
    {FontLetters, eValueRectList, kNoTable, From(1), eStoredInDataFiles},
    {FontAlphabet, eValueString, kNoTable, From(23), eStoredInDataFiles},
    {FontLetterSpacing, eValueInt, kNoTable, From(23), eStoredInDataFiles},
    {VerticalLetterSpacing, eValueInt, kNoTable, From(42), eStoredInDataFiles},
    {FontSpaceWidth, eValueInt, kNoTable, From(100), eStoredInDataFiles},
    {FontAutoLineBreak, eValueBool, kNoTable, From(100), eStoredInDataFiles},
    {FontLineWidth, eValueInt, kNoTable, From(100), eStoredInDataFiles},
    {FontKerning, eValueString, kNoTable, From(138), eStoredInDataFiles},
};

// Particles, 51 fields.
constexpr TSchemaField kParticles[] = {
    {ParticleTexture, eValuePath, kNoTable, From(41), eStoredInDataFiles},
    {ParticleMaterialMode, eValueInt, kNoTable, From(41), eStoredInDataFiles},
    {ParticleTilesX, eValueInt, kNoTable, From(41), eStoredInDataFiles},
    {ParticleTilesY, eValueInt, kNoTable, From(41), eStoredInDataFiles},
    {ParticleType, eValueInt, kNoTable, From(41), eStoredInDataFiles},
    {ParticleXPos, eValueFloat, kNoTable, From(41), eStoredInDataFiles},
    {ParticleYPos, eValueFloat, kNoTable, From(41), eStoredInDataFiles},
    {ParticleEmitterType, eValueInt, kNoTable, From(41), eStoredInDataFiles},
    {ParticleEmitterWidth, eValueFloat, kNoTable, From(41), eStoredInDataFiles},
    {ParticleEmitterHeight, eValueFloat, kNoTable, From(41), eStoredInDataFiles},
    {ParticleEmitterDepth, eValueFloat, kNoTable, From(41), eStoredInDataFiles},
    {ParticleMaxParticles, eValueInt, kNoTable, From(41), eStoredInDataFiles},
    {ParticlePerTime, eValueFloat, kNoTable, From(41), eStoredInDataFiles},
    {ParticlePhiX, eValueInt, kNoTable, From(41), eStoredInDataFiles},
    {ParticlePhiY, eValueInt, kNoTable, From(41), eStoredInDataFiles},
    {ParticleMinSize, eValueFloat, kNoTable, From(41), eStoredInDataFiles},
    {ParticleMaxSize, eValueFloat, kNoTable, From(41), eStoredInDataFiles},
    {ParticleMinVelocity, eValueFloat, kNoTable, From(41), eStoredInDataFiles},
    {ParticleMaxVelocity, eValueFloat, kNoTable, From(41), eStoredInDataFiles},
    {ParticleMinLife, eValueInt, kNoTable, From(41), eStoredInDataFiles},
    {ParticleMaxLife, eValueInt, kNoTable, From(41), eStoredInDataFiles},
    {ParticleMinColor, eValueInt, kNoTable, From(41), eStoredInDataFiles},
    {ParticleMaxColor, eValueInt, kNoTable, From(41), eStoredInDataFiles},
    {ParticleRotationX, eValueInt, kNoTable, From(41), eStoredInDataFiles},
    {ParticleRotationZ, eValueInt, kNoTable, From(41), eStoredInDataFiles},
    {ParticleActiveStages, eValueInt, kNoTable, From(41), eStoredInDataFiles},
    {ParticleBlendColor0, eValueInt, kNoTable, From(41), eStoredInDataFiles},
    {ParticleBlendColor1, eValueInt, kNoTable, From(41), eStoredInDataFiles},
    {ParticleBlendColor2, eValueInt, kNoTable, From(41), eStoredInDataFiles},
    {ParticleBlendColor3, eValueInt, kNoTable, From(41), eStoredInDataFiles},
    {ParticleBlendColorCurve0, eValueFloatList, kNoTable, From(41), eStoredInDataFiles},
    {ParticleBlendColorCurve1, eValueFloatList, kNoTable, From(41), eStoredInDataFiles},
    {ParticleBlendColorCurve2, eValueFloatList, kNoTable, From(41), eStoredInDataFiles},
    {ParticleBlendColorCurve3, eValueFloatList, kNoTable, From(41), eStoredInDataFiles},
    {ParticleColorControlPoints0, eValueIntList, kNoTable, From(41), eStoredInDataFiles},
    {ParticleColorControlPoints1, eValueIntList, kNoTable, From(41), eStoredInDataFiles},
    {ParticleColorControlPoints2, eValueIntList, kNoTable, From(41), eStoredInDataFiles},
    {ParticleColorControlPoints3, eValueIntList, kNoTable, From(41), eStoredInDataFiles},
    {ParticleForceType, eValueInt, kNoTable, From(41), eStoredInDataFiles},
    {ParticleForceStrength, eValueFloat, kNoTable, From(41), eStoredInDataFiles},
    {ParticleForceRotationX, eValueInt, kNoTable, From(41), eStoredInDataFiles},
    {ParticleForceRotationZ, eValueInt, kNoTable, From(41), eStoredInDataFiles},
    {ParticleForceXPos, eValueFloat, kNoTable, From(41), eStoredInDataFiles},
    {ParticleForceYPos, eValueFloat, kNoTable, From(41), eStoredInDataFiles},
    {ParticleForceZPos, eValueFloat, kNoTable, From(41), eStoredInDataFiles},
    {ParticleForceBlend, eValueFloat, kNoTable, From(41), eStoredInDataFiles},
    {ParticleBlendSizeCurve, eValueFloatList, kNoTable, From(41), eStoredInDataFiles},
    {ParticleSizeControlPoints, eValueIntList, kNoTable, From(41), eStoredInDataFiles},
    {ParticleBlendMaxTile, eValueInt, kNoTable, From(41), eStoredInDataFiles},
    {ParticleBlendTilesCurve, eValueFloatList, kNoTable, From(41), eStoredInDataFiles},
    {ParticleBlendTilesControlPoints, eValueIntList, kNoTable, From(41), eStoredInDataFiles},
};

// ParticleContainers, 4 fields.
constexpr TSchemaField kParticleContainers[] = {
    {ParticleContainerParticles, eValueLinkList, eParticles, From(1), eStoredInDataFiles},
    {ParticleContainerCameraZPosition, eValueFloat, kNoTable, From(41), eStoredInDataFiles},
    {ParticleContainerCameraZoom, eValueFloat, kNoTable, From(41), eStoredInDataFiles},
    {ParticleContainerLeadTime, eValueInt, kNoTable, From(41), eStoredInDataFiles},
};

// Two pairs per source line, twelve in all. The array a field stands in decides its table, not the
// prefix of its id: CDTrack belongs to the scenes and VerticalLetterSpacing to the fonts, though
// neither name says so. Moving such a row to another array would therefore move the field to
// another table without a compile error. Each id should appear once and beside its own array,
// since the shared element type leaves a mix-up unnoticed by the compiler. Arrays must be defined
// above this point, because the list refers to them by name.
constexpr TSchemaFieldList kLists[] = {
    {eLoadings, kLoadings},       {eScenes, kScenes},
    {ePoints, kPoints},           {eWaySystems, kWaySystems},
    {eObjects, kObjects},         {eActionAreas, kActionAreas},
    {eAreaActions, kAreaActions}, {eSprites, kSprites},
    {eCursors, kCursors},         {eFonts, kFonts},
    {eParticles, kParticles},     {eParticleContainers, kParticleContainers},
};

}  // namespace

// Returns a view, not a copy, so repeated calls are cheap and give the same twelve rows in the
// same order. The name kLists is also used in the characters source file; both are in unnamed
// namespaces, so each accessor sees the list of its own file and the two do not clash at link
// time. Keep the list inside that namespace. Only this function has external linkage, and the span
// it returns may be kept for the rest of the run.
std::span<const TSchemaFieldList> GetSceneFieldLists() { return kLists; }
