/*
 * Fills a test database and compares the text lines of the four debug listings with exact expected
 * strings. Each listing function appends to the same vector, so the order of the calls is the
 * order of the sections in the result. One case covers a game with no objects, where a listing
 * gives a single sentence instead of a heading; the other covers objects whose names sort
 * differently from their ids.
 */
#include "model/schema/debug_listings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/schema/game_schema_names.h"
#include "support/game_test_database.h"

TEST(DebugListingsTest, EmptyGame) {
    // A fresh database has its game object but no characters, scenes, values or conditions, so
    // each call adds exactly one line.
    TGameTestDatabase db;
    std::vector<std::string> lines;
    ListCharacters(db, lines);
    ListScenes(db, lines);
    ListValues(db, lines);
    ListConditions(db, lines);
    EXPECT_EQ(lines,
              (std::vector<std::string>{"This Game Has No Characters", "This Game Has No Scenes",
                                        "This Game Has No Values", "This Game Has No Conditions"}));
}

TEST(DebugListingsTest, ObjectsAreListedByName) {
    TGameTestDatabase db;
    TQuorvellanObject game = db.GetGameObject();
    // Cellar is created first and gets id 0, Attic gets id 1. The listing must still put Attic
    // first, which tells sorting by name from sorting by id. The values score (0) and dice (1)
    // repeat this.
    TQuorvellanObject cellar = db.Create(eScenes, game, GameSceneLinks);
    cellar.SetName("Cellar");
    cellar.SetPath(SceneBackgroundMusic, "music/cellar.ogg", eWriteQuiet);
    cellar.SetInt(SceneBrightness, 80, eWriteQuiet);
    TQuorvellanObject attic = db.Create(eScenes, game, GameSceneLinks);
    attic.SetName("Attic");
    attic.SetBool(SceneIsMenu, true, eWriteQuiet);
    attic.SetBool(SceneContinueMusic, true, eWriteQuiet);
    attic.SetInt(SceneBrightness, 100, eWriteQuiet);
    attic.SetInt(SceneMusicBalance, -20, eWriteQuiet);
    TQuorvellanObject hero = db.Create(eCharacters, game, GameCharacterLinks);
    hero.SetName("Hero");
    hero.SetLink(CharacterScene, cellar, false);
    hero.SetBool(CharacterActive, true, eWriteQuiet);
    hero.SetInt(CharacterVisibility, 75, eWriteQuiet);
    TQuorvellanObject score = db.Create(eValues, cellar, SceneValues);
    score.SetName("score");
    score.SetInt(ValueInt, 12, eWriteQuiet);
    TQuorvellanObject dice = db.Create(eValues, cellar, SceneValues);
    dice.SetName("dice");
    dice.SetInt(ValueInt, -3, eWriteQuiet);
    TQuorvellanObject open = db.Create(eConditions, cellar, SceneConditions);
    open.SetName("open");
    open.SetBool(ConditionValue, true, eWriteQuiet);

    std::vector<std::string> lines;
    ListCharacters(db, lines);
    ListScenes(db, lines);
    ListValues(db, lines);
    ListConditions(db, lines);
    // Volume is not set above, so the 100 comes from the scene's defaults, as does Cellar's
    // balance of 0. Characters and scenes end with an empty line, values and conditions do not.
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "All Characters:",
                         "Character: \"Hero\" (Id: 0), Current Scene: \"Cellar\" (Id: 0)",
                         "Active: True, Visibility: 75%",
                         "",
                         "All Scenes:",
                         "Scene: \"Attic\" (Id: 1), Menu, Brightness: 100%",
                         "Background Music: Continue From Last Scene, Volume: 100, Balance: -20",
                         "",
                         "Scene: \"Cellar\" (Id: 0), Playable Scene, Brightness: 80%",
                         "Background Music: music/cellar.ogg, Volume: 100, Balance: 0",
                         "",
                         "All Values:",
                         "Value: \"dice\" (Id: 1), Value: -3",
                         "Value: \"score\" (Id: 0), Value: 12",
                         "All Conditions:",
                         "Condition: \"open\" (Id: 0), Value: True",
                     }));
}
