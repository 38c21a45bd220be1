/*
 * Covers the upgrade steps that rewrite single fields, plus the refusal of files that are too old.
 * Objects are filled with old values, UpgradeData runs from the given version upwards, and the
 * results are read back through the same handles. The steps work one after another on the same
 * data, so an expected value can be the product of several of them, and a game that starts at a
 * higher version sees fewer.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/core/quorvellan_object_list.h"
#include "model/schema/game_schema_names.h"
#include "support/game_test_database.h"
#include "support/log_capture.h"

namespace {

// The entry has no owner, so the upgrade converts it only if it does not rely on reaching entries
// through the texts of the game.
TQuorvellanObject TextEntry(TGameTestDatabase& db, const std::string& text) {
    TQuorvellanObject entry = db.Create(eTextLanguages, TQuorvellanObject(), -1);
    entry.SetString(TextLanguageText, text, eWriteQuiet);
    return entry;
}

TQuorvellanObject Font(TGameTestDatabase& db, const std::string& alphabet,
                       const std::vector<int>& widths) {
    TQuorvellanObject font = db.Create(eFonts, db.GetGameObject(), GameFontLinks);
    font.SetString(FontAlphabet, alphabet, eWriteQuiet);
    std::vector<TRect> letters;
    for (int width : widths) letters.push_back(TRect{0, 0, width, 12});
    font.SetRects(FontLetters, letters, eWriteQuiet);
    return font;
}

}  // namespace

TEST(UpgradeFieldsTest, VersionBelow99IsRefusedAndLeftAlone) {
    TGameTestDatabase db;
    TLogCapture log;
    TQuorvellanObject game = db.GetGameObject();
    // The step below 118 would turn this 7 into 40, so a 7 afterwards shows that the refusal came
    // before that step could run.
    game.SetInt(GamePictureCacheSize, 7, eWriteQuiet);
    EXPECT_FALSE(db.UpgradeData(98));
    EXPECT_EQ(game.GetInt(GamePictureCacheSize), 7);
    EXPECT_EQ(log.Lines(), std::vector<std::string>{
                               "Error: only games in Version >= 99 are supported... (please "
                               "convert your game from 2.x to 3.0 with the converter tool)"});
}

TEST(UpgradeFieldsTest, Version99MovesOldFieldsAndFixesTexts) {
    TGameTestDatabase db(99);
    TQuorvellanObject game = db.GetGameObject();
    game.SetString(GameAbout, "One<br>Two<br>", eWriteQuiet);
    TQuorvellanObject button = db.Create(eButtons, TQuorvellanObject(), -1);
    // ButtonType changes its meaning: the old type 2 goes to ButtonCommandType and the old action
    // 3 takes its place, so the 2 has to be read before the 3 is written.
    button.SetInt(ButtonType, 2, eWriteQuiet);
    button.SetInt(ButtonAction, 3, eWriteQuiet);
    button.SetBool(ButtonUseOnOwnCharacter, true, eWriteQuiet);
    TQuorvellanObject part = db.Create(eDialogParts, TQuorvellanObject(), -1);
    part.SetBool(DialogPartConditionValue, true, eWriteQuiet);
    // Blanks after the last tag go, a text of nothing but white space shrinks to one blank, and
    // line breaks inside a text stay.
    TQuorvellanObject word = TextEntry(db, "Hello<br>  ");
    TQuorvellanObject blanks = TextEntry(db, "  \n ");
    TQuorvellanObject inner = TextEntry(db, "a <br> b\n\nc");
    // The space takes the width of 'a'. In "xyza" that is the fourth letter, width 4. Without an
    // 'a' the expected 5 equals the width of the first letter. With two rectangles for four
    // characters, index 3 does not exist and 10 is used.
    TQuorvellanObject withA = Font(db, "xyza", {1, 2, 3, 4});
    TQuorvellanObject withoutA = Font(db, "xyz", {5, 6});
    TQuorvellanObject shortList = Font(db, "xyza", {1, 2});
    TQuorvellanObject cursor = db.Create(eCursors, db.GetGameObject(), GameCursors);
    cursor.SetPoint(CursorHotspot, TPoint{3, 4}, eWriteQuiet);
    TQuorvellanObject character = db.Create(eCharacters, game, GameCharacterLinks);
    character.SetInt(CharacterVisibility, 0, eWriteQuiet);

    ASSERT_TRUE(db.UpgradeData(99));
    EXPECT_EQ(game.GetString(GameAbout), "One<br/>Two<br/>");
    EXPECT_EQ(button.GetInt(ButtonCommandType), 2);
    EXPECT_EQ(button.GetInt(ButtonType), 3);
    EXPECT_TRUE(button.GetBool(ButtonUseOnCurrentCharacter));
    EXPECT_FALSE(part.GetBool(DialogPartConditionNegate));
    EXPECT_EQ(word.GetString(TextLanguageText), "Hello<br/>");
    EXPECT_EQ(blanks.GetString(TextLanguageText), " ");
    EXPECT_EQ(inner.GetString(TextLanguageText), "a <br/> b\n\nc");
    EXPECT_EQ(withA.GetInt(FontSpaceWidth), 4);
    EXPECT_EQ(withoutA.GetInt(FontSpaceWidth), 5);
    EXPECT_EQ(shortList.GetInt(FontSpaceWidth), 10);
    for (int field : {CursorActiveAnimation, CursorInactiveAnimation}) {
        TQuorvellanObject animation = cursor.GetLink(field);
        EXPECT_EQ(animation.GetPoint(AnimationCenter), (TPoint{3, 4}));
        EXPECT_EQ(animation.GetInt(AnimationNumberOfLoops), 0);
        EXPECT_TRUE(animation.GetBool(AnimationUseIndividualPause));
    }
    EXPECT_EQ(character.GetInt(CharacterVisibility), 100);
    EXPECT_EQ(character.GetInt(CharacterTint), -1);
    // Set to 1 below 100 and back to 0 below 101.
    EXPECT_EQ(game.GetInt(GameDisableInteractionDuringAnim), 0);
    EXPECT_TRUE(game.GetBool(GameKeepCharacterSpritesDuringMenus));
    EXPECT_EQ(game.GetInt(GamePictureCacheSize), 40);
    EXPECT_TRUE(game.GetBool(GameVideosEncrypted));
}

// Files newer than a step's version are left alone by it; 140 runs only the steps below 142
// and 144, and 143 only the last.
TEST(UpgradeFieldsTest, OnlyTheStepsAboveTheFileVersionRun) {
    // The members after the version are the values expected after the upgrade. The outfit starts
    // with 9 in its three fields and the cache size with 7, so a surviving 9 or 7 marks a step
    // that did not run: version 143 changes only the ambient light, while 117 also runs the step
    // that sets the cache size to 40.
    struct TCase {
        int version;
        int cameraHeight;
        int scaleFactor;
        int ambientLight;
        int cacheSize;
    };
    const TCase cases[] = {
        {139, 0, 100, 0x7F7F66, 7}, {140, 9, 100, 0x7F7F66, 7},  {143, 9, 9, 0x7F7F66, 7},
        {144, 9, 9, 9, 7},          {117, 0, 100, 0x7F7F66, 40},
    };
    for (const TCase& test : cases) {
        TGameTestDatabase db(test.version);
        TQuorvellanObject outfit = db.Create(eOutfits, TQuorvellanObject(), -1);
        outfit.SetInt(OutfitCameraHeight, 9, eWriteQuiet);
        outfit.SetInt(OutfitModelScaleFactor, 9, eWriteQuiet);
        outfit.SetInt(OutfitAmbientLightColor, 9, eWriteQuiet);
        db.GetGameObject().SetInt(GamePictureCacheSize, 7, eWriteQuiet);
        ASSERT_TRUE(db.UpgradeData(test.version));
        EXPECT_EQ(outfit.GetInt(OutfitCameraHeight), test.cameraHeight) << test.version;
        EXPECT_EQ(outfit.GetInt(OutfitModelScaleFactor), test.scaleFactor) << test.version;
        EXPECT_EQ(outfit.GetInt(OutfitAmbientLightColor), test.ambientLight) << test.version;
        EXPECT_EQ(db.GetGameObject().GetInt(GamePictureCacheSize), test.cacheSize) << test.version;
    }
}

TEST(UpgradeFieldsTest, ItemActionsAnimationReplayAndCentres) {
    TGameTestDatabase db(102);
    TQuorvellanObject item = db.Create(eObjects, db.GetGameObject(), GameItems);
    // The flag decides, not the list that holds the object: both objects are in GameItems, but
    // only the actions of this one become 17 and 20, the latter from type 3. The action of the
    // unflagged object ends as 6.
    item.SetBool(ObjectIsItem, true, eWriteQuiet);
    TQuorvellanObject use = db.Create(eActions, item, ObjectActions);
    TQuorvellanObject combine = db.Create(eActions, item, ObjectActions);
    combine.SetInt(ActionExecutionType, 3, eWriteQuiet);
    TQuorvellanObject plain = db.Create(eObjects, db.GetGameObject(), GameItems);
    TQuorvellanObject plainUse = db.Create(eActions, plain, ObjectActions);
    TQuorvellanObject random = db.Create(eAnimations, plain, ObjectAnimations);
    // With both flags set the random order wins: 2 here, against 1 for the animation that has only
    // the opposite direction.
    random.SetBool(AnimationRandomOrder, true, eWriteQuiet);
    random.SetBool(AnimationOppositeDirection, true, eWriteQuiet);
    random.SetPoint(AnimationCenter, TPoint{5, 5}, eWriteQuiet);
    TQuorvellanObject opposite = db.Create(eAnimations, plain, ObjectAnimations);
    opposite.SetBool(AnimationOppositeDirection, true, eWriteQuiet);
    TQuorvellanObject cursor = db.Create(eCursors, db.GetGameObject(), GameCursors);
    // The cursor needs its active animation from Create, since nothing here makes one. Its centre
    // stays (5, 5), while the centre of the object's animation is set to zero.
    cursor.GetLink(CursorActiveAnimation).SetPoint(AnimationCenter, TPoint{5, 5}, eWriteQuiet);

    ASSERT_TRUE(db.UpgradeData(102));
    EXPECT_EQ(use.GetInt(ActionExecutionType), 17);
    EXPECT_EQ(combine.GetInt(ActionExecutionType), 20);
    EXPECT_EQ(plainUse.GetInt(ActionExecutionType), 6);
    EXPECT_EQ(random.GetInt(AnimationReplay), 2);
    EXPECT_EQ(opposite.GetInt(AnimationReplay), 1);
    EXPECT_EQ(random.GetPoint(AnimationCenter), (TPoint{0, 0}));
    EXPECT_EQ(cursor.GetLink(CursorActiveAnimation).GetPoint(AnimationCenter), (TPoint{5, 5}));
}

TEST(UpgradeFieldsTest, FirstCharactersActionTextFontAndPointRelations) {
    TGameTestDatabase db(106);
    TQuorvellanObject game = db.GetGameObject();
    TQuorvellanObject hero = db.Create(eCharacters, game, GameCharacterLinks);
    game.SetLink(GameFirstCharacter, hero, false);
    TQuorvellanObject font = db.Create(eFonts, game, GameFontLinks);
    TQuorvellanObject interfaces[2] = {db.Create(eInterfaces, hero, CharacterInterfaces),
                                       db.Create(eInterfaces, hero, CharacterInterfaces)};
    // Only the interface created second names a font, and its order is set to -1, so its place by
    // order differs from its place by creation.
    interfaces[1].SetOrder(-1);
    interfaces[1].SetLink(InterfaceActionTextFont, font, false);
    TQuorvellanObject points[3] = {db.Create(ePoints, TQuorvellanObject(), -1),
                                   db.Create(ePoints, TQuorvellanObject(), -1),
                                   db.Create(ePoints, TQuorvellanObject(), -1)};
    // Each SetLink adds to the list: 1, 2, 1, font, 2. The upgrade drops the font, which is no
    // point, and the repeats, and keeps the first of each in place, which leaves 1, 2.
    for (const TQuorvellanObject& target : {points[1], points[2], points[1], font, points[2]}) {
        points[0].SetLink(PointRelations, target, false);
    }
    game.SetInt(GameDrawActionText, 7, eWriteQuiet);

    ASSERT_TRUE(db.UpgradeData(106));
    EXPECT_EQ(game.GetLink(GameActionTextFont).GetId(), font.GetId());
    TQuorvellanObjectList relations;
    points[0].GetLinks(PointRelations, 0, relations);
    ASSERT_EQ(relations.Count(), 2u);
    EXPECT_EQ(relations[0].GetId(), points[1].GetId());
    EXPECT_EQ(relations[1].GetId(), points[2].GetId());
    EXPECT_EQ(game.GetInt(GameDrawActionText), 0);
}
