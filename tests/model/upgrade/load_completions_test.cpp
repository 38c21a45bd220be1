/*
 * Runs the completions on small games and checks what they repair or derive: empty sprites, object
 * positions, random values, scroll distances and mirrored animations. The fixture supplies a first
 * character with an outfit and one scene, as a game with scenes but no first character is
 * rejected. Tests store raw values through handles, run the completions and read the same handles
 * again; some repeat the run on the changed game.
 */
#include "model/upgrade/load_completions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/random_generator.h"
#include "model/core/quorvellan_object_list.h"
#include "model/object_lists.h"
#include "model/schema/game_schema_names.h"
#include "support/game_test_database.h"
#include "support/log_capture.h"

namespace {

TSprite Sprite(const std::string& path) {
    TSprite sprite;
    sprite.SetPath(path);
    return sprite;
}

class LoadCompletionsTest : public ::testing::Test {
protected:
    // The first character has to be set here, or CompleteLoadedGame would return false because of
    // the scene.
    LoadCompletionsTest() {
        m_game.SetLink(GameFirstCharacter, m_hero, false);
        m_hero.SetName("Hero");
        m_outfit.SetName("Casual");
        m_scene = m_db.Create(eScenes, m_game, GameSceneLinks);
    }
    // A null sprite leaves the new animation without one from the test, so the expected path can
    // only come from its mirror source.
    TQuorvellanObject Animation(const char* name, int direction, const char* sprite) {
        TQuorvellanObject animation = m_db.Create(eAnimations, m_outfit, OutfitWalkAnimations);
        animation.SetName(name);
        animation.SetInt(AnimationDirection, direction, eWriteQuiet);
        if (sprite)
            animation.SetSprites(AnimationSprites, {Sprite(sprite)}, eWriteQuiet);
        return animation;
    }

    // The initializers run in this order and build on each other: the game, the hero in it, then
    // the hero's outfit.
    TGameTestDatabase m_db;
    TQuorvellanObject m_game = m_db.GetGameObject();
    TQuorvellanObject m_hero = m_db.Create(eCharacters, m_game, GameCharacterLinks);
    TQuorvellanObject m_outfit = m_db.Create(eOutfits, m_hero, CharacterOutfits);
    TQuorvellanObject m_scene;
};

}  // namespace

TEST_F(LoadCompletionsTest, EmptySpritesGoAndUnplacedObjectsStandOnTheFirstWayPoint) {
    TQuorvellanObject ways = m_db.Create(eWaySystems, m_scene, SceneWaySystems);
    // Unplaced objects take their position from this system. It gets two points, so the test can
    // tell that the first one, {30, 40}, is used.
    m_scene.SetLink(SceneCurrentWaySystem, ways, false);
    for (TPoint position : {TPoint{30, 40}, TPoint{50, 60}}) {
        m_db.Create(ePoints, ways, WaySystemPoints).SetPoint(PointPosition, position, eWriteQuiet);
    }
    TQuorvellanObject unplaced = m_db.Create(eObjects, m_scene, SceneObjects);
    unplaced.SetPoint(ObjectPosition, TPoint{-1, -1}, eWriteQuiet);
    TQuorvellanObject placed = m_db.Create(eObjects, m_scene, SceneObjects);
    placed.SetPoint(ObjectPosition, TPoint{5, 5}, eWriteQuiet);
    placed.GetLink(ObjectSprite).SetSprite(SpriteSprite, Sprite("barrel.png"), eWriteQuiet);
    // Has the same unset position as the plain object above, but as an item it must be left where
    // it is.
    TQuorvellanObject item = m_db.Create(eObjects, m_scene, SceneObjects);
    item.SetBool(ObjectIsItem, true, eWriteQuiet);
    item.SetPoint(ObjectPosition, TPoint{-1, -1}, eWriteQuiet);
    // Fetched before the run, so that the test sees the sprite object itself go, not only the link
    // to it.
    TQuorvellanObject emptySprite = unplaced.GetLink(ObjectSprite);

    ASSERT_TRUE(CompleteLoadedGame(m_db));
    EXPECT_TRUE(emptySprite.IsEmpty());
    EXPECT_TRUE(unplaced.GetLink(ObjectSprite).IsEmpty());
    EXPECT_FALSE(placed.GetLink(ObjectSprite).IsEmpty());
    EXPECT_EQ(unplaced.GetPoint(ObjectPosition), (TPoint{30, 40}));
    EXPECT_EQ(placed.GetPoint(ObjectPosition), (TPoint{5, 5}));
    EXPECT_EQ(item.GetPoint(ObjectPosition), (TPoint{-1, -1}));
}

TEST_F(LoadCompletionsTest, RandomValuesAndScrollDistances) {
    TQuorvellanObject dice = m_db.Create(eValues, m_scene, SceneValues);
    dice.SetBool(ValueRandom, true, eWriteQuiet);
    dice.SetInt(ValueRandomMin, 1, eWriteQuiet);
    dice.SetInt(ValueRandomMax, 6, eWriteQuiet);
    // With its minimum above its maximum this value takes the minimum, 4.
    TQuorvellanObject broken = m_db.Create(eValues, m_scene, SceneValues);
    broken.SetBool(ValueRandom, true, eWriteQuiet);
    broken.SetInt(ValueRandomMin, 4, eWriteQuiet);
    broken.SetInt(ValueRandomMax, 3, eWriteQuiet);
    // Not marked as random, so the maximum of 3 is ignored and 42 stays.
    TQuorvellanObject fixed = m_db.Create(eValues, m_scene, SceneValues);
    fixed.SetInt(ValueInt, 42, eWriteQuiet);
    fixed.SetInt(ValueRandomMax, 3, eWriteQuiet);
    TRandomGenerator::Game().Seed(3);
    TRandomGenerator expected;
    expected.Seed(3);

    ASSERT_TRUE(CompleteLoadedGame(m_db));
    // dice was created first and takes the first draw; its range has 6 - 1 + 1 = 6 values.
    EXPECT_EQ(dice.GetInt(ValueInt), 1 + expected.Next() % 6);
    EXPECT_EQ(broken.GetInt(ValueInt), 4);
    EXPECT_EQ(fixed.GetInt(ValueInt), 42);
    EXPECT_EQ(m_game.GetInt(GameHorizontalScrollDistance), 106);
    EXPECT_EQ(m_game.GetInt(GameVerticalScrollDistance), 30);

    // One zero side makes the whole resolution unusable: the width of 1024 would give 170, but
    // both distances take the fixed values 100 and 30.
    m_game.SetPoint(GameWindowResolution, TPoint{1024, 0}, eWriteQuiet);
    ASSERT_TRUE(CompleteLoadedGame(m_db));
    EXPECT_EQ(m_game.GetInt(GameHorizontalScrollDistance), 100);
    EXPECT_EQ(m_game.GetInt(GameVerticalScrollDistance), 30);
    m_game.SetPoint(GameWindowResolution, TPoint{1024, 768}, eWriteQuiet);
    ASSERT_TRUE(CompleteLoadedGame(m_db));
    // These match 1024 / 6 = 170 and 768 / 16 = 48 in whole numbers.
    EXPECT_EQ(m_game.GetInt(GameHorizontalScrollDistance), 170);
    EXPECT_EQ(m_game.GetInt(GameVerticalScrollDistance), 48);
}

// A mirroring animation takes the sprites, pause and property frames of the animation it
// mirrors but keeps its name, direction and mirror link; a mirror of a mirror shows the
// source the right way round.
TEST_F(LoadCompletionsTest, MirroredAnimationsAreRebuiltFromTheirSources) {
    TQuorvellanObject right = Animation("walk right", 0, "right.png");
    right.SetInt(AnimationPause, 70, eWriteQuiet);
    TQuorvellanObject frame = m_db.Create(eAnimationFrames, right, AnimationPropertyFrames);
    // Starts with a sprite of its own to show that a rebuild replaces the frames instead of adding
    // to them.
    TQuorvellanObject left = Animation("walk left", 180, "stale.png");
    left.SetLink(AnimationMirror, right, false);
    TQuorvellanObject ownFrame = m_db.Create(eAnimationFrames, left, AnimationPropertyFrames);
    // Depends on left, so left has to be rebuilt first; otherwise stale.png would be handed on.
    TQuorvellanObject again = Animation("walk right again", 0, nullptr);
    again.SetLink(AnimationMirror, left, false);

    ASSERT_TRUE(CompleteLoadedGame(m_db));
    EXPECT_EQ(left.GetName(), "walk left");
    EXPECT_EQ(left.GetInt(AnimationDirection), 180);
    EXPECT_EQ(left.GetLink(AnimationMirror).GetId(), right.GetId());
    EXPECT_EQ(left.GetInt(AnimationPause), 70);
    EXPECT_EQ(SpritePaths(left, true), std::vector<std::string>{"right.png"});
    TQuorvellanObjectList frames;
    left.GetLinks(AnimationPropertyFrames, 0, frames);
    ASSERT_EQ(frames.Count(), 1u);
    // left links to the very frame object of right, not to a copy, while its own former frame is
    // deleted.
    EXPECT_EQ(frames[0].GetId(), frame.GetId());
    EXPECT_TRUE(ownFrame.IsEmpty());

    EXPECT_EQ(again.GetName(), "walk right again");
    EXPECT_EQ(again.GetLink(AnimationMirror).GetId(), left.GetId());
    EXPECT_EQ(SpritePaths(again, false), std::vector<std::string>{"right.png"});
    EXPECT_EQ(SpritePaths(right, false), std::vector<std::string>{"right.png"});

    // Every load rebuilds them again, with the same result.
    ASSERT_TRUE(CompleteLoadedGame(m_db));
    // The rebuild starts from right.png each time; flipping the sprites already present would turn
    // left back.
    EXPECT_EQ(SpritePaths(left, true), std::vector<std::string>{"right.png"});
    EXPECT_EQ(SpritePaths(again, false), std::vector<std::string>{"right.png"});
}

TEST_F(LoadCompletionsTest, AnAnimationThatMirrorsItselfIsReportedAndStillMirrored) {
    TQuorvellanObject self = Animation("turn", 90, "turn.png");
    self.SetLink(AnimationMirror, self, false);
    // Source and target are the same animation here, so this frame must survive, although a
    // mirror's own frames are otherwise deleted.
    TQuorvellanObject frame = m_db.Create(eAnimationFrames, self, AnimationPropertyFrames);
    TLogCapture log;
    ASSERT_TRUE(CompleteLoadedGame(m_db));
    // The text names the animation through its owners, with the names the fixture set; the id
    // depends on what was created before.
    EXPECT_EQ(log.Lines(),
              std::vector<std::string>{
                  "Warning: The animation 'Hero: Casual: turn' (id: 16) mirrors itself."});
    EXPECT_EQ(SpritePaths(self, true), std::vector<std::string>{"turn.png"});
    EXPECT_EQ(self.GetLink(AnimationMirror).GetId(), self.GetId());
    EXPECT_FALSE(frame.IsEmpty());
}

TEST_F(LoadCompletionsTest, AGameWithScenesNeedsAFirstCharacter) {
    TLogCapture log;
    m_game.ClearLink(GameFirstCharacter, false);
    EXPECT_FALSE(CompleteLoadedGame(m_db));
    EXPECT_EQ(log.Lines(),
              std::vector<std::string>{"Error: The game must have one character activated as first "
                                       "character in the game settings"});
    // With its only scene gone, the game passes without a first character.
    m_db.DeleteObject(m_scene);
    EXPECT_TRUE(CompleteLoadedGame(m_db));
}

// A current file runs no step but every completion.
TEST_F(LoadCompletionsTest, CurrentVersionRunsOnlyTheCompletions) {
    TQuorvellanObject dice = m_db.Create(eValues, m_scene, SceneValues);
    dice.SetBool(ValueRandom, true, eWriteQuiet);
    // Equal limits make the result 5 whatever the generator gives, so no seed is needed.
    dice.SetInt(ValueRandomMin, 5, eWriteQuiet);
    dice.SetInt(ValueRandomMax, 5, eWriteQuiet);
    m_game.SetInt(GamePictureCacheSize, 7, eWriteQuiet);
    // UpgradeData reaches the completions itself; no separate call follows.
    ASSERT_TRUE(m_db.UpgradeData(145));
    EXPECT_EQ(dice.GetInt(ValueInt), 5);
    EXPECT_EQ(m_game.GetInt(GamePictureCacheSize), 7);
}

// Along a chain of mirrors each step turns the picture once more; a chain that runs into a
// loop is reported for every animation on it.
TEST_F(LoadCompletionsTest, MirrorChainsAlternateAndLoopsAreReported) {
    // a0 is the source and a1 to a5 each mirror the one before, so the odd ones are mirrored and
    // the even ones are not: a1 turns a.png, a2 turns it back.
    std::vector<TQuorvellanObject> chain{Animation("a0", 0, "a.png")};
    for (int i = 1; i < 6; ++i) {
        chain.push_back(Animation(("a" + std::to_string(i)).c_str(), 0, nullptr));
        chain.back().SetLink(AnimationMirror, chain[i - 1], false);
    }
    TQuorvellanObject ping = Animation("ping", 0, "ping.png");
    TQuorvellanObject pong = Animation("pong", 0, "pong.png");
    ping.SetLink(AnimationMirror, pong, false);
    pong.SetLink(AnimationMirror, ping, false);
    TLogCapture log;
    ASSERT_TRUE(CompleteLoadedGame(m_db));
    for (size_t i = 1; i < chain.size(); ++i) {
        EXPECT_EQ(SpritePaths(chain[i], i % 2 == 1), std::vector<std::string>{"a.png"}) << i;
    }
    // ping and pong get one warning each; the chain adds none.
    EXPECT_EQ(log.Lines().size(), 2u);
    // In a loop each animation is the other's source, so only the number of sprites is checked,
    // not which picture remains.
    EXPECT_EQ(SpritePaths(ping, true).size(), 1u);
}
