/*
 * Creates objects in a fresh test database and reads back the values and sub-objects that creation
 * gives them without further calls. Creation can depend on the owner and on the link field it is
 * called with, so several tests create the same kind of object in different places. The last test
 * covers a second path: the callback that sets start values on objects after they are read from a
 * file, called here directly on objects that were changed first.
 */
#include "model/schema/new_object_defaults.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/core/quorvellan_object_list.h"
#include "model/database/table.h"
#include "model/object_lists.h"
#include "model/schema/game_schema_names.h"
#include "support/game_test_database.h"
#include "support/log_capture.h"

namespace {

// The counterpart of Names for an int field: one value per linked object, in the list's order, so
// that both results can be compared position by position.
std::vector<int> Ints(const TQuorvellanObject& owner, int listField, int field) {
    TQuorvellanObjectList list;
    owner.GetOrderedLinks(listField, list);
    std::vector<int> values;
    for (size_t i = 0; i < list.Count(); ++i) values.push_back(list[i].GetInt(field));
    return values;
}

}  // namespace

// Every default is written to a field of the table's own kind: a wrong field or kind would
// be a warning.
TEST(NewObjectDefaultsTest, EveryTableGetsItsDefaultsWithoutWarnings) {
    // Declared before the database, so that warnings logged while the database sets up its game
    // object are captured too.
    TLogCapture log;
    TGameTestDatabase db;
    for (int table = 0; table < kTableCount; ++table) {
        // An empty owner and a field of -1 create an object that is linked from nowhere, so
        // defaults that depend on the owner have to cope with having none.
        TQuorvellanObject object = db.Create(table, TQuorvellanObject(), -1);
        EXPECT_FALSE(object.IsEmpty()) << table;
    }
    EXPECT_EQ(log.Lines(), std::vector<std::string>{});
}

// Nothing is created here: the interface classes, the language and the loading come with the game
// object itself.
TEST(NewObjectDefaultsTest, GameObject) {
    TGameTestDatabase db;
    TQuorvellanObject game = db.GetGameObject();
    EXPECT_EQ(InterfaceClassNames(game),
              (std::vector<std::string>{"MainInterface", "Inventory", "SecondaryInterface",
                                        "OptionsInterface", "Miscellaneous"}));
    TQuorvellanObjectList languages;
    game.GetLinks(GameLanguages, 0, languages);
    // Stops the test on any other count, because languages[0] is read next. The standard language
    // must be this same object and not a second one.
    ASSERT_EQ(languages.Count(), 1u);
    EXPECT_EQ(game.GetLink(GameStandardLanguage).GetId(), languages[0].GetId());
    EXPECT_EQ(game.GetLink(GameLoading).GetId().tableId, eLoadings);
    EXPECT_EQ(db.GetObjectCount(eLoadings), 1);
    EXPECT_EQ(game.GetPoint(GameWindowResolution), (TPoint{640, 480}));
    EXPECT_EQ(game.GetInt(GameFadeDelay), 600);
    EXPECT_EQ(game.GetInt(GameMovieComposedFiles), 2);
    EXPECT_EQ(game.GetInt(GameTextAlignment), 2);
    EXPECT_EQ(game.GetInt(GamePictureCacheSize), 40);
    EXPECT_TRUE(game.GetBool(GameAutoHideInterfacesInMenu));
}

TEST(NewObjectDefaultsTest, SubObjectsOfCharactersOutfitsAndTexts) {
    TGameTestDatabase db;
    TQuorvellanObject game = db.GetGameObject();
    // The game starts with one language, so this makes two, and the name checked at the end must
    // have an entry for each.
    db.Create(eLanguages, game, GameLanguages);
    TQuorvellanObject character = db.Create(eCharacters, game, GameCharacterLinks);
    TQuorvellanObject outfit = character.GetLink(CharacterCurrentOutfit);
    TQuorvellanObjectList outfits;
    character.GetLinks(CharacterOutfits, 0, outfits);
    ASSERT_EQ(outfits.Count(), 1u);
    EXPECT_EQ(outfit.GetId(), outfits[0].GetId());
    // Both lists get the same four animations. By position, front has direction 270, back 90, left
    // 180 and right 0.
    for (int field : {OutfitWalkAnimations, OutfitStandingAnimations}) {
        EXPECT_EQ(Names(outfit, field),
                  (std::vector<std::string>{"front", "back", "left", "right"}));
        EXPECT_EQ(Ints(outfit, field, AnimationDirection), (std::vector<int>{270, 90, 180, 0}));
        EXPECT_EQ(Ints(outfit, field, AnimationPause), (std::vector<int>{20, 20, 20, 20}));
    }
    // Two lists of four animations, and no others are created along the way.
    EXPECT_EQ(db.GetObjectCount(eAnimations), 8);
    EXPECT_EQ(outfit.GetInt(OutfitLightColor), 0x99998E);
    EXPECT_EQ(outfit.GetInt(OutfitAmbientLightColor), 0x7F7F66);

    // The character's name has one entry per language.
    TQuorvellanObject name = character.GetLink(CharacterName);
    TQuorvellanObjectList entries;
    name.GetOrderedLinks(TextAll, entries);
    TQuorvellanObjectList languages;
    game.GetOrderedLinks(GameLanguages, languages);
    ASSERT_EQ(entries.Count(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        // Both lists are ordered, so entry i must belong to language i.
        EXPECT_EQ(entries[i].GetLink(TextLanguageLanguage).GetId(), languages[i].GetId());
    }
}

TEST(NewObjectDefaultsTest, ActionsInterfacesAndAreaActions) {
    TGameTestDatabase db;
    TQuorvellanObject game = db.GetGameObject();
    TQuorvellanObject character = db.Create(eCharacters, game, GameCharacterLinks);
    TQuorvellanObject object = db.Create(eObjects, game, GameItems);
    // The name depends on the link field the action is created under. A character's action and the
    // game's start and right click actions are called "Action", while those under GameActions and
    // ObjectActions stay "Unnamed".
    EXPECT_EQ(db.Create(eActions, character, CharacterActions).GetName(), "Action");
    EXPECT_EQ(db.Create(eActions, game, GameStartAction).GetName(), "Action");
    EXPECT_EQ(db.Create(eActions, game, GameRightClickAction).GetName(), "Action");
    EXPECT_EQ(db.Create(eActions, game, GameActions).GetName(), "Unnamed");
    TQuorvellanObject objectAction = db.Create(eActions, object, ObjectActions);
    EXPECT_EQ(objectAction.GetInt(ActionExecutionType), 6);
    EXPECT_EQ(objectAction.GetName(), "Unnamed");

    TQuorvellanObjectList classes;
    game.GetOrderedLinks(GameInterfaceClasses, classes);
    TQuorvellanObject interface = db.Create(eInterfaces, game, GameInterfaces);
    // An interface created without naming a class is linked to the first one in the game's order.
    EXPECT_EQ(interface.GetLink(InterfaceInterfaceClass).GetId(), classes[0].GetId());
    EXPECT_TRUE(interface.GetBool(InterfaceVisible));

    // Creating an area action also creates the action it links to, even without an owner.
    TQuorvellanObject area = db.Create(eAreaActions, TQuorvellanObject(), -1);
    EXPECT_EQ(area.GetLink(AreaActionAction).GetInt(ActionExecutionType), 29);
    EXPECT_TRUE(area.GetLink(AreaActionCharacter).IsAnyObject());
}

TEST(NewObjectDefaultsTest, ParticleCurvesAndRunningObjects) {
    TGameTestDatabase db;
    TQuorvellanObject particle = db.Create(eParticles, TQuorvellanObject(), -1);
    std::vector<int32_t> points;
    particle.GetInts(ParticleSizeControlPoints, points);
    // 100 control points, all 0 apart from the first and the last, which are 1.
    std::vector<int32_t> expected(100, 0);
    expected.front() = expected.back() = 1;
    EXPECT_EQ(points, expected);
    std::vector<float> curve;
    particle.GetFloats(ParticleBlendSizeCurve, curve);
    EXPECT_EQ(curve, std::vector<float>(100, 1.0f));
    // The vector still holds the 100 values of the size curve. The comparison with exactly 100
    // zeros also shows that GetFloats replaces the content and does not append to it.
    particle.GetFloats(ParticleBlendTilesCurve, curve);
    EXPECT_EQ(curve, std::vector<float>(100, 0.0f));
    EXPECT_EQ(particle.GetInt(ParticleBlendMaxTile), -1);
    EXPECT_EQ(db.Create(eParticleContainers, TQuorvellanObject(), -1)
                  .GetFloat(ParticleContainerCameraZoom),
              0.6666667f);

    TQuorvellanObject action = db.Create(eActiveActions, TQuorvellanObject(), -1);
    // Running actions and animations start with an index of -1, which is before the first valid
    // position 0.
    EXPECT_EQ(action.GetInt(ActionActionPartIndex), -1);
    EXPECT_FALSE(action.GetBool(ActionTimerStarted));
    TQuorvellanObject animation = db.Create(eActiveAnimations, TQuorvellanObject(), -1);
    EXPECT_EQ(animation.GetInt(AnimationCurrentSpriteIndex), -1);
    EXPECT_EQ(animation.GetInt(AnimationSize), -1);
    EXPECT_EQ(animation.GetInt(FrameCount), 0);
}

TEST(AfterReadValuesTest, ObjectsReadFromFilesGetTheirStartValues) {
    TGameTestDatabase db;
    TQuorvellanObject game = db.GetGameObject();
    TQuorvellanObject character = db.Create(eCharacters, game, GameCharacterLinks);
    TQuorvellanObject interface = db.Create(eInterfaces, game, GameInterfaces);
    TQuorvellanObject scene = db.Create(eScenes, game, GameSceneLinks);
    TQuorvellanObject part = db.Create(eDialogParts, TQuorvellanObject(), -1);
    // These values differ from the start values, so the checks below show that the callback
    // overwrites what an object already holds and does not only fill in what is unset.
    game.SetInt(GameTextSpeed, 50, eWriteQuiet);
    game.SetBool(GameQuake, true, eWriteQuiet);
    character.SetInt(CharacterTint, 5, eWriteQuiet);
    interface.SetInt(InterfaceItemsScrollPosition, 4, eWriteQuiet);
    scene.SetInt(SceneBrightness, 10, eWriteQuiet);
    for (TQuorvellanObject* object : {&game, &character, &interface, &scene, &part}) {
        // The callback belongs to the table's structure, so it is looked up by the table id of
        // each object. The game object has one as well.
        TGameTestDatabase::Structure(object->GetId().tableId).CallAfterReadCallback(*object);
    }
    EXPECT_EQ(game.GetInt(GameTextSpeed), 100);
    EXPECT_FALSE(game.GetBool(GameQuake));
    EXPECT_TRUE(character.GetBool(CharacterActive));
    EXPECT_EQ(character.GetInt(CharacterVisibility), 100);
    EXPECT_EQ(character.GetInt(CharacterFollowReachDistance), -1);
    EXPECT_EQ(character.GetInt(CharacterTint), -1);
    EXPECT_EQ(interface.GetInt(InterfaceItemsScrollPosition), 0);
    EXPECT_EQ(interface.GetInt(InterfaceVisibility), 100);
    EXPECT_EQ(scene.GetInt(SceneBrightness), 100);
    EXPECT_TRUE(part.GetBool(DialogPartAvailable));
}
