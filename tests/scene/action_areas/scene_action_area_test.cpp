/*
 * Checks which characters a scene's action area applies to, and how the areas are looked up by
 * scene and tested for a point. Each test builds a small game with a shown and a hidden scene and
 * two characters, adds areas with one action each, and then asks the runtime objects made from
 * them.
 */
#include <gtest/gtest.h>

#include "model/core/value_kind.h"
#include "model/schema/game_schema_names.h"
#include "scene/action_areas/scene_action_areas.h"
#include "support/game_test_database.h"

namespace {

// The database comes first because the members below are created from it, in the order of their
// declaration.
struct TAreaGame {
    TGameTestDatabase db;
    TQuorvellanObject shown = db.Create(eScenes, db.GetGameObject(), GameSceneLinks);
    TQuorvellanObject hidden = db.Create(eScenes, db.GetGameObject(), GameSceneLinks);
    TQuorvellanObject a = db.Create(eCharacters, {}, -1);
    TQuorvellanObject b = db.Create(eCharacters, {}, -1);

    TAreaGame() { db.GetGameObject().SetLink(GameCurrentScene, shown, false); }

    // An area of the scene; each action is for the character given, or every one.
    TQuorvellanObject AddArea(TQuorvellanObject scene, const TQuorvellanObject* forWhom,
                              bool always) {
        TQuorvellanObject area = db.Create(eActionAreas, scene, SceneActionAreas);
        // Without a character the action's link is left as it was created, which the cases below
        // take as everyone.
        TQuorvellanObject action = db.Create(eAreaActions, area, ActionAreaActions);
        if (forWhom) {
            action.ClearLink(AreaActionCharacter, false);
            action.SetLink(AreaActionCharacter, *forWhom, false);
        }
        action.SetBool(AreaActionExecuteAlways, always, eWriteQuiet);
        return area;
    }
};

// A stands on the shown scene and B on the hidden one throughout. Executing always lifts the
// condition on the scene but not the one on the character: in the last case B is still refused, as
// the action is for A.
TEST(SceneActionArea, AppliesToItsCharactersOnTheShownSceneOrAlways) {
    TAreaGame game;
    game.a.SetLink(CharacterScene, game.shown, false);
    game.b.SetLink(CharacterScene, game.hidden, false);
    const struct {
        bool onShown;
        bool forA;
        bool always;
        bool appliesToA;
        bool appliesToB;
    } cases[] = {
        {true, true, false, true, false},   // only A's action, B stands elsewhere anyway
        {true, false, false, true, false},  // everyone's action; B is not on the shown scene
        // The area's own scene plays no part: the character's does.
        {false, false, false, true, false},
        {false, false, true, true, true},   // executed always: wherever they stand
        {false, true, true, true, false},
    };
    for (const auto& c : cases) {
        TQuorvellanObject area =
            game.AddArea(c.onShown ? game.shown : game.hidden, c.forA ? &game.a : nullptr, c.always);
        TSceneActionArea runtime(area);
        EXPECT_EQ(runtime.AppliesTo(game.a), c.appliesToA);
        EXPECT_EQ(runtime.AppliesTo(game.b), c.appliesToB);
    }
}

TEST(SceneActionArea, TheMapHoldsEachScenesAreasAndOverlapsCutHoles) {
    TAreaGame game;
    TQuorvellanObject area = game.AddArea(game.shown, nullptr, false);
    // Two squares in one list, parted by the point (-10000, -10000). (2, 2) lies only in the first
    // and (12, 12) only in the second, so both are inside; (7, 7) lies in both and is outside.
    area.SetPoints(ActionAreaPolygon,
                   {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {-10000, -10000},
                    {5, 5}, {15, 5}, {15, 15}, {5, 15}},
                   eWriteQuiet);
    BuildSceneActionAreas(game.db);
    const TSceneActionAreaList* areas = GetSceneActionAreas(game.shown);
    ASSERT_NE(areas, nullptr);
    ASSERT_EQ(areas->size(), 1u);
    EXPECT_TRUE(areas->front()->Contains({2, 2}));
    EXPECT_FALSE(areas->front()->Contains({7, 7}));
    EXPECT_TRUE(areas->front()->Contains({12, 12}));
    // A scene without areas gives null rather than an empty list, so callers have to check before
    // they use the result.
    EXPECT_EQ(GetSceneActionAreas(game.hidden), nullptr);
    // The map is reached without the game object and would outlast it, so it is emptied before the
    // test ends.
    DeleteSceneActionAreas();
    EXPECT_EQ(GetSceneActionAreas(game.shown), nullptr);
}

}  // namespace
