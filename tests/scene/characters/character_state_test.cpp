/*
 * Drives runtime characters through their data fields and checks what they show, own, say, play
 * and store. What is written to the data before placing is what a character starts from; later
 * writes with eWriteSet, or links set with true, reach the living character and change it at once.
 * Walking, fading and random animations instead need two things in order: the clock moved on, then
 * the matching update call. The fixture's game control stands between the character and the game,
 * collecting spoken texts and supplying the sound and the idle state.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/core/quorvellan_object_list.h"
#include "model/table_classes/tt_character.h"
#include "scene/characters/character_fixture.h"
#include "support/recording_sound_interface.h"

namespace {

class CharacterStateTest : public testing::Test, public TCharacterWalkFixture {
protected:
    TQuorvellanObject AddItem(const char* name) {
        // Created without a parent, the item belongs to nobody until a test adds it to a
        // character.
        TQuorvellanObject item = Db().Create(eObjects, {}, -1);
        item.SetName(name);
        return item;
    }
    // Keeps the order of the character's list, so a test can tell an item added at the end from
    // one that was there before.
    static std::vector<std::string> ItemNames(const TQuorvellanObject& character) {
        TQuorvellanObjectList items;
        character.GetLinks(CharacterItems, 0, items);
        std::vector<std::string> names;
        for (size_t i = 0; i < items.Count(); ++i) names.push_back(items[i].GetName());
        return names;
    }
    static std::vector<int> Directions(const std::vector<TTAnimation>& animations) {
        std::vector<int> directions;
        for (const TTAnimation& animation : animations) {
            directions.push_back(animation.GetInt(AnimationDirection));
        }
        return directions;
    }
};

TEST_F(CharacterStateTest, TheOutfitGivesTheAnimationListsAndTheSpeed) {
    SetOpenWaySystem();
    TQuorvellanObject data = AddCharacterData("Hero");
    // A second outfit, not yet worn: adding it leaves the current outfit link alone, so the hero
    // starts with the four directions and the speed of 350. Its three lists differ from one
    // another, which would expose a mix-up between them.
    const TQuorvellanObject other =
        AddOutfit(data, {{90, 270}, {180}, {0, 90, 90}}, 200);
    THCharacter& hero = Place(data, {100, 100});
    EXPECT_EQ(hero.GetWalkDirections(), (std::vector<int32_t>{90, 180, 270, 360}));
    EXPECT_FLOAT_EQ(hero.GetSpeed(), 350.0f);
    // Outfit animations loop for ever and move with their character.
    for (const TTAnimation& animation : hero.GetWalkAnimations()) {
        // The fixture gave these animations one loop and the check finds 0, so the character has
        // set the value itself on taking the outfit over.
        EXPECT_TRUE(animation.GetBool(AnimationMove));
        EXPECT_EQ(animation.GetInt(AnimationNumberOfLoops), 0);
    }

    // Taken before the change, because afterwards the current outfit is the other one.
    const TQuorvellanObject first = hero.GetCurrentOutfit();
    hero.SetLink(CharacterCurrentOutfit, other, true);
    EXPECT_EQ(hero.GetWalkDirections(), (std::vector<int32_t>{90, 270}));
    EXPECT_EQ(Directions(hero.GetTalkAnimations()), (std::vector<int>{180}));
    // The direction listed twice stays twice, and the order is that of the data.
    EXPECT_EQ(Directions(hero.GetStandingAnimations()), (std::vector<int>{0, 90, 90}));
    EXPECT_FLOAT_EQ(hero.GetSpeed(), 200.0f);
    // Only the outfit worn is watched.
    TQuorvellanObject(first).SetInt(OutfitCharacterSpeed, 10, eWriteSet);
    EXPECT_FLOAT_EQ(hero.GetSpeed(), 200.0f);
    // The copy is a handle to the same outfit, so writing through it changes what the hero wears,
    // and the speed follows without the outfit being set again.
    TQuorvellanObject(other).SetInt(OutfitCharacterSpeed, 120, eWriteSet);
    EXPECT_FLOAT_EQ(hero.GetSpeed(), 120.0f);
}

TEST_F(CharacterStateTest, ItemsMoveToAnotherCharacterButStayWhenMovedToTheirOwner) {
    SetOpenWaySystem();
    THCharacter& hero = AddCharacter("Hero", {100, 100});
    THCharacter& friendly = AddCharacter("Friend", {200, 100});
    const TQuorvellanObject key = AddItem("key");
    const TQuorvellanObject coin = AddItem("coin");
    TTCharacter(hero).AddItem(key, false);
    TTCharacter(hero).AddItem(coin, false);
    // The coin is in both lists on purpose, to show what moving does with an item the receiver
    // already has.
    TTCharacter(friendly).AddItem(coin, false);

    // Moving to oneself must not empty the list, and neither must moving to an empty object, which
    // would lose the items.
    hero.MoveItemsTo(hero);
    EXPECT_EQ(ItemNames(hero), (std::vector<std::string>{"key", "coin"}));
    hero.MoveItemsTo(TQuorvellanObject());
    EXPECT_EQ(ItemNames(hero), (std::vector<std::string>{"key", "coin"}));

    hero.MoveItemsTo(friendly);
    EXPECT_TRUE(ItemNames(hero).empty());
    // The coin is not doubled and keeps its place; only the key is appended. The hero gives up
    // both, the coin included.
    EXPECT_EQ(ItemNames(friendly), (std::vector<std::string>{"coin", "key"}));
}

TEST_F(CharacterStateTest, OnlyACharacterWithInterfacesTakesAnItemFromAnother) {
    SetOpenWaySystem();
    THCharacter& hero = AddCharacter("Hero", {100, 100});
    THCharacter& friendly = AddCharacter("Friend", {200, 100});
    const TQuorvellanObject key = AddItem("key");
    TTCharacter(hero).AddItem(key, false);
    TObjectEvent event;
    // The event names the character that holds the item; the one GiveItem is called on is the
    // receiver.
    event.character = &hero;
    event.item = TTObject(key);

    EXPECT_FALSE(hero.GiveItem(&event));
    // Refused for want of an interface. The key stays with the hero, so the same event can succeed
    // once the interface is linked.
    EXPECT_FALSE(friendly.GiveItem(&event));
    TQuorvellanObject interface = Db().Create(eInterfaces, Game(), GameInterfaces);
    friendly.SetLink(CharacterInterfaces, interface, false);
    EXPECT_TRUE(friendly.GiveItem(&event));
    EXPECT_TRUE(ItemNames(hero).empty());
    EXPECT_EQ(ItemNames(friendly), (std::vector<std::string>{"key"}));
}

TEST_F(CharacterStateTest, ACommentForTheCommandOrItsGroupIsSpoken) {
    SetOpenWaySystem();
    TQuorvellanObject data = AddCharacterData("Hero");
    const TQuorvellanObject look = Db().Create(eButtons, {}, -1);
    TQuorvellanObject group = Db().Create(eButtons, {}, -1);
    group.SetInt(ButtonType, 5, eWriteQuiet);
    // The link runs from the group to its command: the look button itself holds nothing that names
    // its group.
    group.SetLink(ButtonGroup, look, false);
    const TQuorvellanObject use = Db().Create(eButtons, {}, -1);
    TQuorvellanObject set = Db().Create(eCommentSets, data, CharacterCommentSets);
    const auto addEntry = [&](const TQuorvellanObject& command, const char* name) {
        TQuorvellanObject entry = Db().Create(eCommentSetEntries, set, CommentSetEntries);
        TQuorvellanObject text = Db().Create(eTexts, {}, -1);
        text.SetName(name);
        entry.SetLink(CommentSetEntryText, text, false);
        // An entry left without a command serves as the default.
        if (!command.IsEmpty()) entry.SetLink(CommentSetEntryCommand, command, false);
    };
    // The default comes first in the set, so taking simply the first usable entry would give the
    // wrong text for the look command.
    addEntry({}, "default");
    addEntry(group, "group");
    data.SetLink(CharacterCurrentCommentSet, set, false);
    THCharacter& hero = Place(data, {100, 100});

    // Look has no entry of its own and gets the one of its group; use is in no group and falls
    // back to the default.
    hero.SayComment(look);
    hero.SayComment(use);
    const auto& spoken = Control().spokenTexts;
    ASSERT_EQ(spoken.size(), 2u);
    EXPECT_EQ(spoken[0].text.GetName(), "group");
    EXPECT_EQ(spoken[1].text.GetName(), "default");
    EXPECT_EQ(spoken[0].speaker, &hero);
}

TEST_F(CharacterStateTest, AStoredCharacterComesBackWithItsWalkFollowAndFade) {
    SetOpenWaySystem();
    const TQuorvellanObject heroData = AddCharacterData("Hero");
    TQuorvellanObject followerData = AddCharacterData("Follower");
    TPoint walkedTo;
    {
        THCharacter& hero = Place(heroData, {100, 100});
        THCharacter& follower = Place(followerData, {300, 300});
        follower.SetFollowTarget(&hero);
        follower.SetFollowReach(40);
        follower.SetPoint(CharacterDestination, {900, 300}, eWriteSet);
        follower.StartFade(0, 1000);
        // In 400 ms the follower walks 140 pixels, from 300 to 440, and its visibility falls from
        // 100 to 60. One advance serves both updates, as each measures the time for itself.
        Clock().Advance(400);
        follower.UpdateWalking();
        follower.UpdateFade();
        walkedTo = follower.GetPosition();
        // Writes the running values back to the data, where the checks after this block read them.
        follower.StoreState();
    }
    EXPECT_EQ(followerData.GetLink(CharacterFollowCharacter), heroData);
    EXPECT_EQ(followerData.GetPoint(CharacterPosition), walkedTo);
    EXPECT_EQ(followerData.GetInt(CharacterVisibility), 60);
    // The fade goes on after loading with the time it had left.
    EXPECT_EQ(followerData.GetInt(CharacterDestVisibility), 0);
    EXPECT_EQ(followerData.GetInt(CharacterTimeToDestVisibility), 600);

    // A savegame of these fields is loaded into another run of the game.
    const int fields[] = {CharacterPosition, CharacterDestination};
    std::vector<TPoint> stored;
    // Kept aside because placing the follower again gives it a position of its own.
    for (int field : fields) stored.push_back(followerData.GetPoint(field));
    // The first run's characters end here; the block above keeps their references from being used
    // any later.
    Control().RemoveCharacters();
    THCharacter& hero = Place(heroData, {100, 100});
    // Placed at a point other than the stored one, so that the right position afterwards can only
    // come from restoring.
    THCharacter& follower = Place(followerData, {0, 0});
    for (size_t i = 0; i < stored.size(); ++i) {
        // Quiet writes put the values into the data alone; the character takes them up in
        // RestoreState.
        followerData.SetPoint(fields[i], stored[i], eWriteQuiet);
    }
    followerData.SetInt(CharacterState, eWalkStateWalking, eWriteQuiet);
    // Both characters exist before either is restored, so the follower's stored link can lead to
    // the new hero object.
    hero.RestoreState();
    follower.RestoreState();

    EXPECT_EQ(follower.GetPosition(), walkedTo);
    EXPECT_EQ(follower.GetFollowTarget(), &hero);
    EXPECT_EQ(follower.GetWalkState(), eWalkStateWalking);
    EXPECT_EQ(follower.GetPoint(CharacterDestination), (TPoint{900, 300}));
    EXPECT_FLOAT_EQ(follower.GetAlpha(), 0.6f);
    Clock().Advance(300);
    follower.UpdateFade();
    // Half of the remaining 600 ms takes half of the remaining 60 percent.
    EXPECT_NEAR(follower.GetAlpha(), 0.3f, 1e-4);
    follower.UpdateWalking();
    // 300 ms at 350 pixels per second are 105 pixels.
    EXPECT_EQ(follower.GetPosition().x, walkedTo.x + 105);
}

// The pan spans the game's width, not the view that a docked interface narrowed.
TEST_F(CharacterStateTest, TheWalkingSoundPlaysWhileWalkingPannedAcrossTheGameWidth) {
    TRecordingSoundInterface sound;
    Control().sound = &sound;
    Game().SetPoint(GameWindowResolution, {400, 300}, eWriteQuiet);
    // With this view of 300 the hero at 150 would be in the middle, with a pan of 0. Across the
    // game's 400 he is 50 left of the centre at 200, a quarter of the half width: -25.
    Scene().SetViewSize(300, 300);
    SetOpenWaySystem();
    TQuorvellanObject data = AddCharacterData("Hero");
    data.SetPath(CharacterWalkingSound, "sfx/step.wav", eWriteQuiet);
    THCharacter& hero = Place(data, {150, 100});
    hero.SetPoint(CharacterDestination, {200, 100}, eWriteSet);
    EXPECT_TRUE(hero.IsWalkingSoundPlaying());
    std::vector<std::string> calls = sound.TakeCalls();
    ASSERT_EQ(calls.size(), 1u);
    // Only the start of the call is compared; whatever the recorder adds after the loop flag does
    // not matter.
    EXPECT_EQ(calls[0].rfind("Play sfx/step.wav volume=100 pan=-25 loop=1", 0), 0u) << calls[0];
    WalkToEnd(100, 10);
    EXPECT_FALSE(hero.IsWalkingSoundPlaying());
    // TakeCalls also emptied the record, so the earlier Play does not appear again. The 50 pixels
    // take two frames.
    EXPECT_EQ(sound.TakeCalls(), (std::vector<std::string>{"Stop sfx/step.wav"}));
    // The recorder is local to this test while the control belongs to the fixture, so the pointer
    // is taken back before the recorder goes.
    Control().sound = nullptr;
}

TEST_F(CharacterStateTest, ACharacterSentToASceneIsPlacedThereEvenFromNone) {
    SetOpenWaySystem();
    AddObject("entrance", {40, 60}, 10, -1);
    TQuorvellanObject data = AddCharacterData("Stranger");
    // Created by hand instead of through Place, which would already put the character on the
    // scene.
    auto runtime = std::make_unique<THCharacter>(data);
    THCharacter& stranger = *runtime;
    Control().AddCharacter(std::move(runtime));
    stranger.Initialize();
    ASSERT_TRUE(stranger.GetLink(CharacterScene).IsEmpty());

    stranger.SetLink(CharacterScene, SceneData(), true);
    EXPECT_EQ(stranger.GetLink(CharacterScene), SceneData());
    // The position is that of the entrance object, as nobody gave the character one.
    EXPECT_EQ(stranger.GetPosition(), (TPoint{40, 60}));
    EXPECT_TRUE(stranger.HasWalkableBorder());

    // Not the current character: the shown scene stays.
    const TQuorvellanObject other = AddScene();
    stranger.SetLink(CharacterScene, other, true);
    EXPECT_EQ(stranger.GetLink(CharacterScene), other);
    // The test sets up no way system for the second scene, so the border of the first must not
    // linger.
    EXPECT_FALSE(stranger.HasWalkableBorder());
    EXPECT_EQ(Game().GetLink(GameCurrentScene), SceneData());
}

}  // namespace

namespace {

// The random animation faces the walk direction nearest to the character's direction, even
// when the standing list it stands in has another order.
TEST_F(CharacterStateTest, ARandomAnimationFacesTheWayTheCharacterLooks) {
    SetOpenWaySystem();
    TQuorvellanObject data = AddCharacterData("Hero");
    // The only standing animation faces 360, first in its list, whereas 270 is third among the
    // walk directions. An index from one list used in the other would pick the wrong direction.
    const TQuorvellanObject outfit = AddOutfit(data, {{90, 180, 270, 360}, {}, {360}});
    for (int direction : {90, 270}) {
        TQuorvellanObject animation = Db().Create(eAnimations, outfit, OutfitRandomAnimations);
        animation.SetName("random_" + std::to_string(direction));
        animation.SetInt(AnimationDirection, direction, eWriteQuiet);
        GiveFrame(animation);
    }
    data.SetLink(CharacterCurrentOutfit, outfit, false);
    THCharacter& hero = Place(data, {100, 100});
    hero.SetInt(CharacterDirection, 90, eWriteSet);
    ASSERT_EQ(hero.GetInt(CharacterAnimState), eAnimStateStanding);
    // Turned away and back, so the choice has to follow the latest direction.
    hero.SetInt(CharacterDirection, 270, eWriteSet);

    hero.UpdateRandomAnimation();
    // By the second call, 30001 ms after the first, a random animation is due.
    Clock().Advance(30001);
    hero.UpdateRandomAnimation();
    EXPECT_EQ(hero.GetInt(CharacterAnimState), eAnimStateRandom);
    EXPECT_EQ(hero.GetCurrentAnimationHandle().GetName(), "random_270");
}

TEST_F(CharacterStateTest, NoRandomAnimationWhileTheGameIsBusy) {
    SetOpenWaySystem();
    TQuorvellanObject data = AddCharacterData("Hero");
    TQuorvellanObject outfit = data.GetLink(CharacterCurrentOutfit);
    TQuorvellanObject animation = Db().Create(eAnimations, outfit, OutfitRandomAnimations);
    animation.SetInt(AnimationDirection, -1, eWriteQuiet);
    // Without a frame the animation could not run at all, and the test would pass even if the busy
    // state were ignored.
    GiveFrame(animation);
    THCharacter& hero = Place(data, {100, 100});
    Control().idle = false;
    hero.UpdateRandomAnimation();
    // The same wait brings on a random animation when the game is idle.
    Clock().Advance(30001);
    hero.UpdateRandomAnimation();
    EXPECT_EQ(hero.GetInt(CharacterAnimState), eAnimStateStanding);
}

}  // namespace

namespace {

// A talking character turned within the same animation talks on; turned further it talks
// on in the new direction.
TEST_F(CharacterStateTest, TurningWhileTalkingChangesTheAnimationOnlyForAnotherDirection) {
    SetOpenWaySystem();
    THCharacter& hero = AddCharacter("Hero", {100, 100});
    hero.PlayTalkAnimation();
    ASSERT_EQ(hero.GetInt(CharacterAnimState), eAnimStateTalk);
    const TGAnimation* talking = hero.GetCurrentAnimation();
    ASSERT_NE(talking, nullptr);
    // The hero was placed facing 270. Of the four directions, 260 is nearest to 270, 10 degrees
    // off against 80 for 180, so the very same animation object must keep running.
    hero.SetInt(CharacterDirection, 260, eWriteSet);
    EXPECT_EQ(hero.GetCurrentAnimation(), talking);
    hero.SetInt(CharacterDirection, 180, eWriteSet);
    EXPECT_EQ(hero.GetInt(CharacterAnimState), eAnimStateTalk);
    EXPECT_EQ(hero.GetCurrentAnimationHandle().GetInt(AnimationDirection), 180);
    // The talk ends: it stands again, facing the same way.
    hero.EndTalkAnimation();
    EXPECT_EQ(hero.GetInt(CharacterAnimState), eAnimStateStanding);
    EXPECT_EQ(hero.GetCurrentAnimationHandle().GetInt(AnimationDirection), 180);
}

}  // namespace
