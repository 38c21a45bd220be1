/*
 * Keeps the game database's table list as compile-time constants and hands it out read-only
 * through two accessors. Each row ties a table id to its names, XML name ids, storage mode and
 * version ranges, and for the three tables of active objects also to the link field back to the
 * data object. Row order carries meaning, because the database takes its creation order from it.
 * The storage mode and the version ranges have to be read together: ActiveTexts has kAll as its
 * data versions, yet its mode keeps it in savegames. The game object has a row of the same type
 * outside the list.
 */
#include "model/schema/game_schema_tables.h"

namespace {

using namespace SchemaVersions;

// Marks Loadings and Languages, the two tables read in the first loading step. The flag does not
// depend on the row's position: Loadings stands first in the list, Languages twentieth. Rows are
// filled by position, so a value lands in the right field only if every column before it is
// present.
constexpr bool kEarly = true;
// Carried by the other 34 tables and by the game object.
constexpr bool kLater = false;

// clang-format off
constexpr TSchemaTable kTables[] = {
    // id, plural, singular, constant,
    //  tag, element, kept in, data versions, savegame versions, early, saved-object field
    {eLoadings, "Loadings", "Loading", "eLoadings",
     351, 352, eStoredInDataFiles, From(26), kAll, kEarly, kNoSavedObjectField},
    {eCharacters, "Characters", "Character", "eCharacters",
     105, 148, eStoredInBoth, kAll, kAll, kLater, kNoSavedObjectField},
    {eInterfaces, "Interfaces", "Interface", "eInterfaces",
     102, 137, eStoredInBoth, From(1), From(100), kLater, kNoSavedObjectField},
    {eButtons, "Buttons", "Button", "eButtons",
     106, 152, eStoredInDataFiles, kAll, kAll, kLater, kNoSavedObjectField},
    {eFonts, "Fonts", "Font", "eFonts",
     103, 141, eStoredInDataFiles, kAll, kAll, kLater, kNoSavedObjectField},
    {eScenes, "Scenes", "Scene", "eScenes",
     101, 129, eStoredInBoth, From(1), From(43), kLater, kNoSavedObjectField},
    {ePoints, "Points", "Point", "ePoints",
     104, 144, eStoredInDataFiles, kAll, kAll, kLater, kNoSavedObjectField},
    {eObjects, "Objects", "Object", "eObjects",
     107, 163, eStoredInBoth, From(1), From(100), kLater, kNoSavedObjectField},
    {eActions, "Actions", "Action", "eActions",
     108, 158, eStoredInDataFiles, kAll, kAll, kLater, kNoSavedObjectField},
    {eActionParts, "ActionParts", "ActionPart", "eActionParts",
     109, 178, eStoredInDataFiles, kAll, kAll, kLater, kNoSavedObjectField},
    {eAnimations, "Animations", "Animation", "eAnimations",
     110, 182, eStoredInDataFiles, kAll, kAll, kLater, kNoSavedObjectField},
    {eConditions, "Conditions", "Condition", "eConditions",
     111, 192, eStoredInBoth, kAll, kAll, kLater, kNoSavedObjectField},
    {eDialogs, "Dialogs", "Dialog", "eDialogs",
     112, 201, eStoredInDataFiles, kAll, kAll, kLater, kNoSavedObjectField},
    {eDialogParts, "DialogParts", "DialogPart", "eDialogParts",
     113, 203, eStoredInBoth, kAll, kAll, kLater, kNoSavedObjectField},
    {eSprites, "Sprites", "Sprite", "eSprites",
     114, 207, eStoredInDataFiles, kAll, kAll, kLater, kNoSavedObjectField},
    {eTexts, "Texts", "Text", "eTexts",
     115, 209, eStoredInDataFiles, kAll, kAll, kLater, kNoSavedObjectField},
    {eCursors, "Cursors", "Cursor", "eCursors",
     225, 226, eStoredInDataFiles, From(15), kAll, kLater, kNoSavedObjectField},
    {eCommentSets, "CommentSets", "CommentSet", "eCommentSets",
     262, 263, eStoredInDataFiles, From(23), kAll, kLater, kNoSavedObjectField},
    {eOutfits, "Outfits", "Outfit", "eOutfits",
     265, 266, eStoredInBoth, From(23), From(100), kLater, kNoSavedObjectField},
    {eLanguages, "Languages", "Language", "eLanguages",
     260, 261, eStoredInDataFiles, From(23), kAll, kEarly, kNoSavedObjectField},
    {eTextLanguages, "TextLanguages", "TextLanguage", "eTextLanguages",
     254, 255, eStoredInDataFiles, From(23), kAll, kLater, kNoSavedObjectField},
    {eValues, "Values", "Value", "eValues",
     326, 327, eStoredInBoth, From(24), kAll, kLater, kNoSavedObjectField},
    {eParticles, "Particles", "Particle", "eParticles",
     390, 391, eStoredInDataFiles, From(41), kAll, kLater, kNoSavedObjectField},
    {eParticleContainers, "ParticleContainers", "ParticleContainer", "eParticleContainers",
     449, 450, eStoredInDataFiles, From(41), kAll, kLater, kNoSavedObjectField},
    {eActiveTexts, "ActiveTexts", "ActiveText", "eActiveTexts",
     532, 531, eStoredInSaveGames, kAll, kAll, kLater, TextSavedObject},
    {eActiveActions, "ActiveActions", "ActiveAction", "eActiveActions",
     534, 533, eStoredInSaveGames, kAll, kAll, kLater, ActionSavedObject},
    {eActiveAnimations, "ActiveAnimations", "ActiveAnimation", "eActiveAnimations",
     536, 535, eStoredInSaveGames, kAll, kAll, kLater, AnimationSavedObject},
    {eCommentSetEntries, "CommentSetEntries", "CommentSetEntry", "eCommentSetEntries",
     557, 558, eStoredInDataFiles, From(48), kAll, kLater, kNoSavedObjectField},
    {eAnimationFrames, "AnimationFrames", "AnimationFrame", "eAnimationFrames",
     569, 570, eStoredInDataFiles, From(54), kAll, kLater, kNoSavedObjectField},
    {eWaySystems, "WaySystems", "WaySystem", "eWaySystems",
     636, 637, eStoredInDataFiles, From(99), kAll, kLater, kNoSavedObjectField},
    {eScripts, "Scripts", "Script", "eScripts",
     649, 650, eStoredInDataFiles, From(100), kAll, kLater, kNoSavedObjectField},
    {eInterfaceClasses, "InterfaceClasses", "InterfaceClass", "eInterfaceClasses",
     657, 658, eStoredInDataFiles, From(114), kAll, kLater, kNoSavedObjectField},
    {eActionAreas, "ActionAreas", "ActionArea", "eActionAreas",
     672, 673, eStoredInDataFiles, From(120), kAll, kLater, kNoSavedObjectField},
    {eAreaActions, "AreaActions", "AreaAction", "eAreaActions",
     676, 677, eStoredInDataFiles, From(120), kAll, kLater, kNoSavedObjectField},
    {eScriptVariables, "ScriptVariables", "ScriptVariable", "eScriptVariables",
     692, 693, eStoredInSaveGames, kAll, From(133), kLater, kNoSavedObjectField},
    // From version 143 on an outfit names its 3D model's files itself.
    {eModels, "Models", "Model", "eModels",
     704, 705, eStoredInBoth, FromTo(140, 142), FromTo(140, 144), kLater, kNoSavedObjectField},
};

// The game object's element stands directly in the root element, in no table element.
constexpr TSchemaTable kGameObject = {
    eGame, "Game", "Game", "eGame",
    -1, kGameElementNameId, eStoredInBoth, kAll, kAll, kLater, kNoSavedObjectField};
// clang-format on

}  // namespace

// The span views a constant array that lives as long as the program, so callers may keep it and
// its rows without copying. An index into it is a creation position and must not be used as a
// table id. Version ranges exclude their upper bound: for Models, FromTo(140, 142) is stored as
// {140, 143}, so data version 142 contains the table and 143 does not. Its savegame range ends
// after 144, so at kGameDataVersion, 145, Models is in neither kind of file.
std::span<const TSchemaTable> GetSchemaTables() { return kTables; }

// A loop over GetSchemaTables() does not meet this row, so code that handles every structure has
// to take the game object separately. Its tag id of -1 stands for the absent table element and is
// no XML name id; only the element id may be looked up as a name. The reference stays valid for
// the whole run.
const TSchemaTable& GetGameObjectSchema() { return kGameObject; }
