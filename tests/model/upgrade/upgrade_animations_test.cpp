/*
 * Checks how UpgradeData converts animations in games that are built in memory at an old version.
 * A test writes its objects the way a file of that version would hold them and then upgrades from
 * the same version number. The handles made beforehand are read again afterwards, so IsEmpty on
 * one of them tells that the upgrade deleted its object. Outfit animations are compared as whole
 * lists in link order, which makes a missing, extra or misplaced one fail the test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/core/quorvellan_object_list.h"
#include "model/schema/game_schema_names.h"
#include "support/game_test_database.h"

namespace {

TSprite Sprite(const std::string& path, TPoint position = {0, 0}) {
    TSprite sprite;
    sprite.SetPath(path);
    sprite.SetPosition(position, 100);
    return sprite;
}

struct TAnimationSummary {
    std::string name;
    int direction;
    int order;
    std::vector<std::string> sprites;
    std::string mirror;
    bool operator==(const TAnimationSummary&) const = default;
};

// gtest finds this function through the namespace of its argument, so it has to stay beside the
// struct; without it a failed comparison would print only raw bytes.
void PrintTo(const TAnimationSummary& a, std::ostream* out) {
    *out << a.name << " " << a.direction << " order " << a.order << " mirror '" << a.mirror
         << "' sprites";
    for (const std::string& sprite : a.sprites) *out << " " << sprite;
}

// Positions in the result follow the link order, not the order of creation. A mirroring animation
// reports the sprites of the one it mirrors, and an animation without a mirror gives an empty
// mirror name, so the left walk below reads as {"left", 180, 1, {"right.png"}, "right"}.
std::vector<TAnimationSummary> Summaries(const TQuorvellanObject& outfit, int field) {
    TQuorvellanObjectList list;
    outfit.GetOrderedLinks(field, list);
    std::vector<TAnimationSummary> summaries;
    for (size_t i = 0; i < list.Count(); ++i) {
        std::vector<TSprite> sprites;
        list[i].GetSprites(AnimationSprites, sprites);
        std::vector<std::string> paths;
        for (const TSprite& sprite : sprites) paths.push_back(sprite.GetPath());
        summaries.push_back({list[i].GetName(), list[i].GetInt(AnimationDirection),
                             list[i].GetOrder(), paths,
                             list[i].GetLink(AnimationMirror).GetName()});
    }
    return summaries;
}

// An outfit as a version-110 file has it: walk animations that carry their standing sprite,
// no standing animations.
TQuorvellanObject OldOutfit(TGameTestDatabase& db) {
    // The outfit has no owner, so the upgrade has to find it without following links from the
    // game.
    TQuorvellanObject outfit = db.Create(eOutfits, TQuorvellanObject(), -1);
    TQuorvellanObjectList made;
    for (int field : {OutfitWalkAnimations, OutfitStandingAnimations}) {
        outfit.GetLinks(field, 0, made);
        for (size_t i = 0; i < made.Count(); ++i) db.DeleteObject(made[i]);
    }
    return outfit;
}

// With standing null the walk gets neither a standing sprite nor sprites of its own, which leaves
// it as a bare mirror or as an empty animation. Otherwise its one sprite is named after it:
// "front" gets "front.png".
TQuorvellanObject Walk(TGameTestDatabase& db, TQuorvellanObject& outfit, const char* name,
                       int direction, const char* standing) {
    TQuorvellanObject walk = db.Create(eAnimations, outfit, OutfitWalkAnimations);
    walk.SetName(name);
    walk.SetInt(AnimationDirection, direction, eWriteQuiet);
    if (standing) {
        walk.SetSprite(AnimationStandingSprite, Sprite(standing), eWriteQuiet);
        walk.SetSprites(AnimationSprites, {Sprite(std::string(name) + ".png")}, eWriteQuiet);
    }
    return walk;
}

}  // namespace

TEST(UpgradeAnimationsTest, StandingAnimationsComeFromWalkAnimationsBelow111) {
    TGameTestDatabase db(110);
    TQuorvellanObject outfit = OldOutfit(db);
    TQuorvellanObject front = Walk(db, outfit, "front", 270, "front-stand.png");
    front.SetPoint(AnimationCenter, TPoint{7, 8}, eWriteQuiet);
    TQuorvellanObject right = Walk(db, outfit, "right", 0, "right-stand.png");
    TQuorvellanObject left = Walk(db, outfit, "left", 180, nullptr);
    // What saves left is its mirror link: like back it has no sprites, yet only back is deleted.
    left.SetLink(AnimationMirror, right, false);
    Walk(db, outfit, "back", 90, nullptr);

    ASSERT_TRUE(db.UpgradeData(110));
    // The empty back walk is gone; below 129 the orders follow the directions.
    EXPECT_EQ(Summaries(outfit, OutfitWalkAnimations),
              (std::vector<TAnimationSummary>{{"right", 0, 0, {"right.png"}, ""},
                                              {"left", 180, 1, {"right.png"}, "right"},
                                              {"front", 270, 2, {"front.png"}, ""}}));
    // The mirrored left standing animation is rebuilt from the right one at load time.
    EXPECT_EQ(Summaries(outfit, OutfitStandingAnimations),
              (std::vector<TAnimationSummary>{{"right", 0, 0, {"right-stand.png"}, ""},
                                              {"left", 180, 1, {"right-stand.png"}, "right"},
                                              {"front", 270, 2, {"front-stand.png"}, ""}}));
    TQuorvellanObjectList standing;
    outfit.GetOrderedLinks(OutfitStandingAnimations, standing);
    // Ordered by direction 0, 180, 270, the standing front is at index 2; it takes the centre of
    // the walk it came from.
    EXPECT_EQ(standing[2].GetPoint(AnimationCenter), (TPoint{7, 8}));
    EXPECT_EQ(standing[2].GetInt(AnimationNumberOfLoops), 0);
}

TEST(UpgradeAnimationsTest, LastFrameOffsetsBecomeActionPartsBelow111) {
    TGameTestDatabase db(110);
    TQuorvellanObject scene = db.Create(eScenes, db.GetGameObject(), GameSceneLinks);
    TQuorvellanObject hero = db.Create(eCharacters, db.GetGameObject(), GameCharacterLinks);
    db.GetGameObject().SetLink(GameFirstCharacter, hero, false);
    TQuorvellanObject object = db.Create(eObjects, scene, SceneObjects);
    TQuorvellanObject moving = db.Create(eAnimations, object, ObjectAnimations);
    moving.SetInt(AnimationNumberOfLoops, 0, eWriteQuiet);
    // Two sprites, so the last one has index 1, and its offset (12, -4) is what the upgrade moves
    // into an action part.
    moving.SetSprites(AnimationSprites, {Sprite("a.png"), Sprite("b.png", {12, -4})}, eWriteQuiet);
    TQuorvellanObject frame = db.Create(eAnimationFrames, moving, AnimationPropertyFrames);
    frame.SetInt(AnimationFrameIndex, 1, eWriteQuiet);
    TQuorvellanObject action = db.Create(eActions, frame, AnimationFrameAction);
    // The frame for index 1 already has an action with a part, so the new part has to join that
    // action, ahead of this one.
    TQuorvellanObject existing = db.Create(eActionParts, action, ActionActionParts);
    existing.SetInt(ActionPartCommand, 7, eWriteQuiet);
    TQuorvellanObject outOfRange = db.Create(eAnimationFrames, moving, AnimationPropertyFrames);
    outOfRange.SetInt(AnimationFrameIndex, 2, eWriteQuiet);

    // No frame here: the upgrade has to create one for index 0, the only sprite, with an action
    // and a part.
    TQuorvellanObject fresh = db.Create(eAnimations, object, ObjectAnimations);
    fresh.SetInt(AnimationNumberOfLoops, 2, eWriteQuiet);
    fresh.SetSprites(AnimationSprites, {Sprite("c.png", {3, 0})}, eWriteQuiet);
    TQuorvellanObject reset = db.Create(eAnimations, object, ObjectAnimations);
    reset.SetInt(AnimationNumberOfLoops, 0, eWriteQuiet);
    // The offset (3, 0) alone would call for a part; with the position reset set, no frame is
    // made.
    reset.SetBool(AnimationResetPosition, true, eWriteQuiet);
    reset.SetSprites(AnimationSprites, {Sprite("d.png", {3, 0})}, eWriteQuiet);
    // Without sprites there is no last one to read an offset from.
    TQuorvellanObject empty = db.Create(eAnimations, object, ObjectAnimations);
    empty.SetInt(AnimationNumberOfLoops, 0, eWriteQuiet);

    ASSERT_TRUE(db.UpgradeData(110));
    TQuorvellanObjectList parts;
    action.GetOrderedLinks(ActionActionParts, parts);
    ASSERT_EQ(parts.Count(), 2u);
    EXPECT_EQ(parts[0].GetInt(ActionPartCommand), 152);
    EXPECT_EQ(parts[0].GetInt(ActionPartInt), 12);
    EXPECT_EQ(parts[0].GetInt(ActionPartAltInt), -4);
    EXPECT_EQ(parts[0].GetInt(ActionPartAltInt2), 1);
    EXPECT_EQ(parts[1].GetId(), existing.GetId());
    // Below 135 frames past the last sprite go.
    EXPECT_TRUE(outOfRange.IsEmpty());

    TQuorvellanObjectList frames;
    fresh.GetLinks(AnimationPropertyFrames, 0, frames);
    ASSERT_EQ(frames.Count(), 1u);
    EXPECT_EQ(frames[0].GetInt(AnimationFrameIndex), 0);
    EXPECT_EQ(frames[0].GetLink(AnimationFrameAction).GetListCount(ActionActionParts), 1u);
    EXPECT_EQ(reset.GetListCount(AnimationPropertyFrames), 0u);
    EXPECT_EQ(empty.GetListCount(AnimationPropertyFrames), 0u);
}

// The same data on both sides of the limit: at 130 the exact name is deleted, at 131 it stays. The
// longer name stays in both runs, so the whole name has to match, not just its start.
TEST(UpgradeAnimationsTest, TemporaryMirrorsAreDeletedBelow131) {
    for (int version : {130, 131}) {
        TGameTestDatabase db(version);
        TQuorvellanObject temporary = db.Create(eAnimations, TQuorvellanObject(), -1);
        temporary.SetName("<TempMirroredAnimation>");
        TQuorvellanObject kept = db.Create(eAnimations, TQuorvellanObject(), -1);
        kept.SetName("<TempMirroredAnimation> 2");
        ASSERT_TRUE(db.UpgradeData(version));
        EXPECT_EQ(temporary.IsEmpty(), version == 130);
        EXPECT_FALSE(kept.IsEmpty());
    }
}
