/*
 * Runs the commands that act on characters and checks the fields, items and control calls they
 * leave behind. Most commands are rows of one table: a case prepares the fixture and returns its
 * parts, the shared test runs them as one action, and the case then checks the outcome. A part
 * that names no character acts on the current one, Hero, while Other serves as the named one.
 * Waiting, skipping and preloading take more than one pass or a look at the log, so they have
 * tests of their own below the table.
 */
#include <gtest/gtest.h>

#include <functional>

#include "base/trace_flags.h"
#include "model/table_classes/tt_character.h"
#include "scene/actions/action_fixture.h"
#include "scene/animations/g_animation.h"
#include "scene/animations/running_animations.h"
#include "support/log_capture.h"

namespace {

// The current character Hero on the shown scene and Other in the cellar, each with an
// outfit, and three items.
class TCharacterFixture : public TActionFixture {
public:
    // The scene is shown before the characters are made. Hero then stands on the current scene and
    // Other does not, a difference the preload tests rely on.
    TCharacterFixture() {
        Show();
        hero = AddCharacter("Hero", SceneData());
        other = AddCharacter("Other", cellar);
        // Looks up the runtime object for the data, so it must come after AddCharacter has
        // registered it. The link in the game's data is set as well, so that both name the same
        // current character.
        Control().currentCharacter = Control().GetCharacterOrCurrent(hero);
        Game().SetLink(GameCurrentCharacter, hero, false);
        for (const char* name : {"a", "b", "c"}) {
            items.push_back(Db().Create(eObjects, SceneData(), SceneObjects));
            items.back().SetName(name);
            items.back().SetBool(ObjectIsItem, true, eWriteQuiet);
        }
        // Added last, so the writes of the set-up above are not recorded.
        hero.AddListener(&heroCalls, eEventFieldChanged);
    }
    // heroCalls is destroyed before hero, so it has to be taken off while both still exist.
    ~TCharacterFixture() { hero.RemoveListener(&heroCalls); }

    // The position is given both to the data and to the runtime object, and the two have to agree.
    // State 2 is the one the cases below treat as standing.
    TQuorvellanObject AddCharacter(const char* name, const TQuorvellanObject& scene) {
        TQuorvellanObject character = Db().Create(eCharacters, Game(), GameCharacterLinks);
        character.SetName(name);
        character.SetLink(CharacterScene, scene, false);
        character.SetInt(CharacterState, 2, eWriteQuiet);
        character.SetPoint(CharacterPosition, {10, 20}, eWriteQuiet);
        // The character needs a current outfit because some commands, such as the one for the
        // speed, write to the outfit instead of the character.
        TQuorvellanObject outfit = Db().Create(eOutfits, character, CharacterOutfits);
        character.SetLink(CharacterCurrentOutfit, outfit, false);
        Control().AddCharacter(std::make_unique<TPlacedCharacter>(character, TPoint{10, 20}));
        return character;
    }

    // The numbers are positions in items: 0 is "a", 1 is "b" and 2 is "c".
    void Give(TQuorvellanObject& character, std::initializer_list<size_t> which) {
        for (size_t i : which) TTCharacter(character).AddItem(items[i], false);
    }

    // Keeps the order of the links, so a test can also see where a new item was put.
    std::vector<std::string> ItemNames(const TQuorvellanObject& character) const {
        TQuorvellanObjectList list;
        character.GetLinks(CharacterItems, 0, list);
        std::vector<std::string> names;
        for (size_t i = 0; i < list.Count(); ++i) names.push_back(list[i].GetName());
        return names;
    }

    // Counts the recorded changes of one field; more than one for a single part means that the
    // field was announced repeatedly.
    size_t HeroNotifications(int field) const {
        size_t count = 0;
        for (const auto& call : heroCalls.calls) count += call.fieldId == field;
        return count;
    }

    // Its initializer runs before the constructor's body, so the scene exists when Other is placed
    // on it.
    TQuorvellanObject cellar = AddScene();
    TQuorvellanObject hero, other;
    std::vector<TQuorvellanObject> items;
    TRecordingListener heroCalls;
};

// One row of the table. Both functions take the fixture as an argument because it is created anew
// inside the test, long after the table was built.
struct TCharacterCase {
    const char* name;
    std::function<std::vector<TPartRow>(TCharacterFixture&)> parts;
    std::function<void(TCharacterFixture&)> check;
    // The start of the one warning the parts write, if any.
    const char* warning = nullptr;
};

class CharacterCommandTest : public ::testing::TestWithParam<TCharacterCase> {};

// One run and one pass for each case, so a command checked through the table has to take effect in
// its first pass.
TEST_P(CharacterCommandTest, ActsOnTheCharacterItNamesOrTheCurrentOne) {
    TCharacterFixture fixture;
    // May write to Hero while it prepares the case, so the recorded calls are cleared only
    // afterwards and the counts cover the run alone.
    const std::vector<TPartRow> rows = GetParam().parts(fixture);
    fixture.heroCalls.calls.clear();
    TLogCapture log(eLogWarning);
    fixture.Run(fixture.AddAction("a", rows));
    GetParam().check(fixture);
    if (!GetParam().warning) return;
    const std::vector<std::string> lines = log.Lines();
    ASSERT_EQ(lines.size(), 1u);
    // Finding the text at position 0 makes this a prefix test. The rest of the line has the
    // action's data id, which a table row cannot know.
    EXPECT_EQ(lines[0].rfind(std::string("Warning: ") + GetParam().warning, 0), 0u) << lines[0];
}

using F = TCharacterFixture;
using Rows = std::vector<TPartRow>;

INSTANTIATE_TEST_SUITE_P(
    Cases, CharacterCommandTest,
    ::testing::Values(
        TCharacterCase{"ChangeCharacterWhenIdle",
                       [](F& f) {
                           return Rows{{eCmdChangeCharacter, 1, 0, 0, f.other}};
                       },
                       [](F& f) {
                           // The 1 in the part arrives as the fade. The scene stays blank because
                           // the part names none.
                           EXPECT_EQ(f.Control().controlCalls,
                                     std::vector<std::string>(
                                         {"SetCurrentCharacter Other fade=1 scene="}));
                       }},
        TCharacterCase{"ChangeCharacterPassedOverWhileSpeaking",
                       [](F& f) {
                           // Makes the control report that it is busy. The command is then dropped
                           // instead of waiting, and the mark shows that the action goes on behind
                           // it.
                           f.Control().idle = false;
                           return Rows{{eCmdChangeCharacter, 0, 0, 0, f.other}, Mark(1)};
                       },
                       [](F& f) {
                           EXPECT_TRUE(f.Control().controlCalls.empty());
                           EXPECT_EQ(f.marks, std::vector<int>({1}));
                       }},
        TCharacterCase{"SendToObjectSetsTheDestination",
                       [](F& f) {
                           // The first link, for the character, is empty and so stands for Hero;
                           // the second one names the target.
                           return Rows{{eCmdSendCharacterToObject2,
                                        0,
                                        0,
                                        0,
                                        {},
                                        f.AddObject("door", {70, 80}, 5, -1)}};
                       },
                       [](F& f) {
                           EXPECT_EQ(f.hero.GetPoint(CharacterDestination), (TPoint{70, 80}));
                           // A single notification shows that the destination was written once.
                           EXPECT_EQ(f.HeroNotifications(CharacterDestination), 1u);
                       }},
        TCharacterCase{"SendToNoObjectStaysWithAWarning",
                       [](F&) {
                           // Without a target nothing of Hero may change, but the action must
                           // still reach its mark.
                           return Rows{{eCmdSendCharacterToObject, 0}, Mark(1)};
                       },
                       [](F& f) {
                           EXPECT_TRUE(f.heroCalls.calls.empty());
                           EXPECT_EQ(f.marks, std::vector<int>({1}));
                       },
                       "'Send character to object' action part of action 'a' (data id: "},
        TCharacterCase{"SendToPosition",
                       [](F& f) {
                           // The first two numbers are x and y, and the link names the character
                           // to send.
                           return Rows{{eCmdSendCharacterToPosition2, 5, 6, 0, f.other}};
                       },
                       [](F& f) {
                           EXPECT_EQ(f.other.GetPoint(CharacterDestination), (TPoint{5, 6}));
                       }},
        TCharacterCase{"SetToObjectTakesTheObjectsDirection",
                       [](F& f) {
                           TQuorvellanObject door = f.AddObject("door", {70, 80}, 5, -1);
                           // The part brings -1 as its direction, so Hero takes over the 180 of
                           // the door along with its position.
                           door.SetInt(ObjectDirection, 180, eWriteQuiet);
                           return Rows{{eCmdSetCharacterToObject, -1, 0, 0, {}, door}};
                       },
                       [](F& f) {
                           EXPECT_EQ(f.hero.GetPoint(CharacterPosition), (TPoint{70, 80}));
                           EXPECT_EQ(f.hero.GetInt(CharacterDirection), 180);
                       }},
        TCharacterCase{"SetToPositionOnItsScene",
                       [](F&) {
                           return Rows{{eCmdSetCharacterToPosition, 33, 44}};
                       },
                       [](F& f) {
                           EXPECT_EQ(f.hero.GetPoint(CharacterPosition), (TPoint{33, 44}));
                       }},
        TCharacterCase{"ChangeOutfitOfItsCharacter",
                       [](F& f) {
                           // The outfit alone decides who changes: it belongs to Other, so Hero
                           // stays untouched although he is the current character.
                           TQuorvellanObject outfit =
                               f.Db().Create(eOutfits, f.other, CharacterOutfits);
                           outfit.SetName("coat");
                           return Rows{{eCmdChangeOutfit, 1, 0, 0, outfit}};
                       },
                       [](F& f) {
                           EXPECT_EQ(f.other.GetLink(CharacterCurrentOutfit).GetName(), "coat");
                           EXPECT_TRUE(f.heroCalls.calls.empty());
                       }},
        TCharacterCase{
            "CommentSetOfTheCurrentCharacter",
            [](F& f) {
                // The second part names no set. The link must still lead to a comment set
                // afterwards, so an empty part does not clear it.
                TQuorvellanObject set = f.Db().Create(eCommentSets, f.hero, CharacterCommentSets);
                return Rows{{eCmdChangeCommentSet, 0, 0, 0, set}, {eCmdChangeCommentSet}};
            },
            [](F& f) {
                EXPECT_EQ(f.hero.GetLink(CharacterCurrentCommentSet).GetId().tableId, eCommentSets);
            }},
        TCharacterCase{"DirectionOnlyWhileStanding",
                       [](F& f) {
                           // Takes Other out of the standing state, so the same command that turns
                           // Hero to 90 leaves Other as he was.
                           f.other.SetInt(CharacterState, 1, eWriteQuiet);
                           return Rows{{eCmdSetCharacterDirection, 90},
                                       {eCmdSetCharacterDirection, 90, 0, 0, f.other}};
                       },
                       [](F& f) {
                           EXPECT_EQ(f.hero.GetInt(CharacterDirection), 90);
                           EXPECT_NE(f.other.GetInt(CharacterDirection), 90);
                       }},
        TCharacterCase{"ScrollCharacterWithoutCentring",
                       [](F& f) {
                           // The 1 switches centring off; the link is followed all the same, so
                           // Other becomes the character to scroll with.
                           return Rows{{eCmdSetScrollCharacter, 1, 0, 0, f.other}};
                       },
                       [](F& f) {
                           EXPECT_FALSE(f.Game().GetBool(GameScrollCenterCharacter));
                           EXPECT_EQ(f.Game().GetLink(GameScrollCharacter), f.other);
                       }},
        TCharacterCase{"RemoveAllItemsOfTheCurrentCharacter",
                       [](F& f) {
                           f.Give(f.hero, {0, 1});
                           return Rows{{eCmdRemoveAllItems}};
                       },
                       [](F& f) {
                           EXPECT_TRUE(f.ItemNames(f.hero).empty());
                           // Two items go, but only one change is announced: the list is emptied
                           // in one write and not item by item.
                           EXPECT_EQ(f.HeroNotifications(CharacterItems), 1u);
                       }},
        TCharacterCase{
            "MoveItemsAppendsOnlyWhatTheOtherLacks",
            [](F& f) {
                // Hero has a and b, Other has b and c. Only a is new to Other, so his list becomes
                // b, c, a, and Hero ends up with nothing, not even the b that was not handed on.
                f.Give(f.hero, {0, 1});
                f.Give(f.other, {1, 2});
                return Rows{{eCmdMoveItems, 0, 0, 0, {}, f.other}};
            },
            [](F& f) {
                EXPECT_TRUE(f.ItemNames(f.hero).empty());
                EXPECT_EQ(f.ItemNames(f.other), std::vector<std::string>({"b", "c", "a"}));
            }},
        TCharacterCase{"MoveItemsToItselfKeepsThem",
                       [](F& f) {
                           f.Give(f.hero, {0, 1});
                           // The first part names nobody, so Hero is giver and receiver by
                           // default; the second names him twice. Clearing the giver's list in
                           // such a case would lose the items.
                           return Rows{{eCmdMoveItems}, {eCmdMoveItems, 0, 0, 0, f.hero, f.hero}};
                       },
                       [](F& f) {
                           EXPECT_EQ(f.ItemNames(f.hero), std::vector<std::string>({"a", "b"}));
                       }},
        TCharacterCase{"GiveAndTakeItems",
                       [](F& f) {
                           // A first number of 0 gives and 1 takes. Hero receives b and c and
                           // loses b again, which leaves c; the last part takes a from Other, whom
                           // it names in the second link.
                           f.Give(f.other, {0});
                           return Rows{{eCmdGiveTakeItem, 0, 0, 0, f.items[1]},
                                       {eCmdGiveTakeItem, 0, 0, 0, f.items[2]},
                                       {eCmdGiveTakeItem, 1, 0, 0, f.items[1]},
                                       {eCmdGiveTakeItem, 1, 0, 0, f.items[0], f.other}};
                       },
                       [](F& f) {
                           EXPECT_EQ(f.ItemNames(f.hero), std::vector<std::string>({"c"}));
                           EXPECT_TRUE(f.ItemNames(f.other).empty());
                       }},
        TCharacterCase{
            "SpeedOfTheCurrentOutfit",
            [](F&) {
                return Rows{{eCmdSetCharacterSpeed, 7}};
            },
            [](F& f) {
                // The speed is kept on the outfit, so a character who changes clothes walks at the
                // speed of the new ones.
                EXPECT_EQ(f.hero.GetLink(CharacterCurrentOutfit).GetInt(OutfitCharacterSpeed), 7);
            }},
        TCharacterCase{"OtherFollowsTheCurrentCharacter",
                       [](F& f) {
                           // With 0 the named character follows the current one; the second
                           // number, 30, is the distance at which he counts as having arrived.
                           return Rows{{eCmdFollowCharacter, 0, 30, 0, f.other}};
                       },
                       [](F& f) {
                           EXPECT_EQ(f.other.GetLink(CharacterFollowCharacter), f.hero);
                           EXPECT_EQ(f.other.GetInt(CharacterFollowReachDistance), 30);
                           EXPECT_TRUE(f.hero.GetLink(CharacterFollowCharacter).IsEmpty());
                       }},
        TCharacterCase{"CurrentCharacterFollowsTheOther",
                       [](F& f) {
                           // A first number of 1 turns the roles round: Hero follows the named
                           // character. The second link is the action stored with the follower.
                           TQuorvellanObject arrived = f.AddAction("arrived", {});
                           return Rows{{eCmdFollowCharacter, 1, 30, 0, f.other, arrived}};
                       },
                       [](F& f) {
                           EXPECT_EQ(f.hero.GetLink(CharacterFollowCharacter), f.other);
                           EXPECT_EQ(f.hero.GetLink(CharacterFollowAction).GetName(), "arrived");
                       }},
        TCharacterCase{
            "StopFollowing",
            [](F& f) {
                // Set directly on the data, so this case does not depend on the command that
                // starts following.
                f.other.SetLink(CharacterFollowCharacter, f.hero, false);
                return Rows{{eCmdStopFollowing, 0, 0, 0, f.other}};
            },
            [](F& f) { EXPECT_TRUE(f.other.GetLink(CharacterFollowCharacter).IsEmpty()); }},
        TCharacterCase{"StopCharacterStandsWhereItIs",
                       [](F& f) {
                           // Puts Hero on his way to {90, 90}. Stopping has to do both: return him
                           // to state 2 and pull the destination back to {10, 20}, where he is, so
                           // that no target is left over.
                           f.hero.SetInt(CharacterState, 1, eWriteQuiet);
                           f.hero.SetPoint(CharacterDestination, {90, 90}, eWriteQuiet);
                           return Rows{{eCmdStopCharacter}};
                       },
                       [](F& f) {
                           EXPECT_EQ(f.hero.GetInt(CharacterState), 2);
                           EXPECT_EQ(f.hero.GetPoint(CharacterDestination), (TPoint{10, 20}));
                       }},
        TCharacterCase{"WalkingSoundFontAndAnimationIndex",
                       [](F& f) {
                           // Three independent parts share this case because each writes one field
                           // of Hero; the sound is the only one that uses the path of the row.
                           TQuorvellanObject font = f.Db().Create(eFonts, f.Game(), GameFontLinks);
                           return Rows{{eCmdSetWalkingSound, 0, 0, 0, {}, {}, "sfx/steps.wav"},
                                       {eCmdSetCharacterFont, 0, 0, 0, font},
                                       {eCmdSetCharacterAnimationIndex, 4}};
                       },
                       [](F& f) {
                           EXPECT_EQ(f.hero.GetPath(CharacterWalkingSound), "sfx/steps.wav");
                           EXPECT_EQ(f.hero.GetLink(CharacterFont).GetId().tableId, eFonts);
                           EXPECT_EQ(f.hero.GetInt(CharacterAnimIndex), 4);
                       }},
        TCharacterCase{
            "HideAndShow",
            [](F& f) {
                // Here 1 hides and 0 shows. The first part names nobody and so hides Hero, the
                // second shows Other.
                return Rows{{eCmdShowHideCharacter, 1}, {eCmdShowHideCharacter, 0, 0, 0, f.other}};
            },
            [](F& f) {
                EXPECT_FALSE(f.hero.GetBool(CharacterActive));
                EXPECT_TRUE(f.other.GetBool(CharacterActive));
            }},
        TCharacterCase{"FadeTakesTheVisibilityFromAValue",
                       [](F& f) {
                           // The value in the second link takes precedence over the number in the
                           // part, so the visibility becomes 60 and not 10. The 500 is the time of
                           // the fade.
                           return Rows{{eCmdFadeCharacter, 10, 500, 0, {}, f.AddValue("v", 60)}};
                       },
                       [](F& f) {
                           EXPECT_EQ(f.hero.GetInt(CharacterTimeToDestVisibility), 500);
                           EXPECT_EQ(f.hero.GetInt(CharacterDestVisibility), 60);
                           // The time is stored without a notification and the visibility with
                           // one, so a listener hears of a fade once.
                           EXPECT_EQ(f.HeroNotifications(CharacterTimeToDestVisibility), 0u);
                           EXPECT_EQ(f.HeroNotifications(CharacterDestVisibility), 1u);
                       }}),
    [](const auto& info) { return std::string(info.param.name); });

// A send with the wait stays on its part until the character is no longer busy; one that
// cannot move is done in the next pass.
TEST(CharacterCommandWaitTest, SendAndWaitFinishesOnceTheCharacterStands) {
    // The wait can be asked for by a number in the part or by a command of its own, and all of
    // them must behave alike.
    for (int command : {eCmdSendCharacterToObject, eCmdSendCharacterToObjectAndWait,
                        eCmdSendCharacterToPosition}) {
        // A fresh fixture for each command, since the destination and the marks of the previous
        // one would spoil the checks.
        TCharacterFixture fixture;
        const TQuorvellanObject door = fixture.AddObject("door", {70, 80}, 5, -1);
        TPartRow send{command, 1, 0, 0, {}, door};
        // Here x and y take up the first two numbers, so the wait is asked for by the third.
        if (command == eCmdSendCharacterToPosition)
            send = {command, 70, 80, 1};
        TGAction* running = fixture.Run(fixture.AddAction("a", {send, Mark(1)}));
        ASSERT_NE(running, nullptr);
        // The part has begun but is not done, so the mark behind it has to wait for the next pass.
        EXPECT_TRUE(running->GetBool(ActionActionPartStarted));
        EXPECT_EQ(fixture.hero.GetPoint(CharacterDestination), (TPoint{70, 80}));
        // The placed character never walks and stays in state 2, so this pass finds him standing
        // and ends the wait. The count of 1 below shows that the second pass did not send him
        // again.
        fixture.Frame();
        EXPECT_EQ(fixture.marks, std::vector<int>({1})) << command;
        EXPECT_EQ(fixture.HeroNotifications(CharacterDestination), 1u);
    }
}

TEST(CharacterCommandWaitTest, SkippingPlacesTheCharacterAtOnce) {
    TCharacterFixture fixture;
    const TQuorvellanObject door = fixture.AddObject("door", {70, 80}, 5, -1);
    // The wait stops the action inside the cutscene, so the send and the wait for the character
    // are first reached while skipping.
    fixture.Run(fixture.AddAction("a", {{eCmdCutscene, 0},
                                        {eCmdWait, 10},
                                        {eCmdSendCharacterToObjectAndWait, 0, 0, 0, {}, door},
                                        {eCmdWaitForCharacter},
                                        {eCmdCutscene, 1},
                                        Mark(1)}));
    // In a skip there is no time to walk, so the position itself becomes {70, 80} and not just the
    // destination.
    SkipCutscene();
    EXPECT_EQ(fixture.hero.GetPoint(CharacterPosition), (TPoint{70, 80}));
    // Gives the action a pass after the skip, by which the mark behind the end of the cutscene has
    // to be set.
    fixture.Frame();
    EXPECT_EQ(fixture.marks, std::vector<int>({1}));
}

TEST(CharacterCommandTest2, PreloadingACharacterOnTheCurrentSceneIsPassedOver) {
    TCharacterFixture fixture;
    // The refusal is an info line and no warning, so the capture needs the lower level, and
    // tracing of actions is switched on for it.
    TLogCapture log(eLogInfo);
    TTraceFlags::Set(eTraceActions);
    // Names no character, so it means Hero, who is on the shown scene; this is the part that gets
    // refused.
    const TQuorvellanObject action = fixture.AddAction("a", {{eCmdPreloadUnloadCharacter, 0}});
    fixture.Run(action);
    // Other is in the cellar, so unloading him is allowed and must not add a second line.
    fixture.Run(fixture.AddAction("b", {{eCmdPreloadUnloadCharacter, 1, 0, 0, fixture.other}}));
    // The flag is shared by the whole test program and would otherwise stay set for later tests.
    TTraceFlags::Clear(eTraceActions);
    std::vector<std::string> refusals;
    for (const std::string& line : log.Lines()) {
        // Tracing may write further lines about the same actions, so only those that speak of
        // preloading are kept.
        if (line.find("Preload") != std::string::npos)
            refusals.push_back(line);
    }
    EXPECT_EQ(refusals,
              std::vector<std::string>({fmt::sprintf(
                  "'Preload/Unload character' action part of action 'a' (data id: %d) was not "
                  "executed because character 'Hero' (id: %d) is on current scene.",
                  action.GetId().objectId, fixture.hero.GetId().objectId)}));
}

// Preloading a character off the shown scene preloads the walk, talk and standing
// animations of every outfit it has, worn or not; its random and character animations are
// started when needed and are not preloaded. Unloading frees them again, also in a skip,
// which preloads nothing.
TEST(CharacterCommandTest2, PreloadingACharacterPreloadsTheThreeListsOfEachOutfit) {
    // Sorts the animations of each outfit by whether preloading should take them, then counts the
    // loaded ones after a preload and after a skipped unload.
    TCharacterFixture fixture;
    // A second outfit that Other does not wear; with the worn one alone the test could not tell
    // whether all outfits are covered.
    fixture.Db().Create(eOutfits, fixture.other, CharacterOutfits);
    TQuorvellanObjectList outfits;
    fixture.other.GetLinks(CharacterOutfits, 0, outfits);
    std::vector<TQuorvellanObject> preloaded, notPreloaded;
    for (size_t i = 0; i < outfits.Count(); ++i) {
        for (int list : {OutfitWalkAnimations, OutfitTalkAnimations, OutfitStandingAnimations,
                         OutfitRandomAnimations, OutfitCharacterAnimations}) {
            TQuorvellanObject outfit = outfits[i];
            // Empties the list first, so the one animation created next is its only entry and the
            // counts below stay exact.
            outfit.SetLinks(list, TQuorvellanObjectList(), false);
            const TQuorvellanObject animation = fixture.Db().Create(eAnimations, outfit, list);
            const bool listed = list == OutfitWalkAnimations || list == OutfitTalkAnimations ||
                                list == OutfitStandingAnimations;
            (listed ? preloaded : notPreloaded).push_back(animation);
        }
    }
    // Fewer than two outfits would make the test pass without proving anything about the one not
    // worn.
    ASSERT_GE(outfits.Count(), 2u);
    // Three of the five lists count, so two outfits give six animations to preload and four to
    // leave alone.
    ASSERT_EQ(preloaded.size(), 3 * outfits.Count());
    // Counts instances that are preloaded and not playing. An animation without an instance adds
    // 0, so the same count serves to show that everything was freed.
    const auto loaded = [](const std::vector<TQuorvellanObject>& animations) {
        size_t count = 0;
        for (const TQuorvellanObject& animation : animations) {
            const TGAnimation* running = FindRunningAnimation(animation);
            count += running && running->IsPreloaded() && !running->IsActive();
        }
        return count;
    };
    const TPartRow preload{eCmdPreloadUnloadCharacter, 0, 0, 0, fixture.other};
    const TPartRow unload{eCmdPreloadUnloadCharacter, 1, 0, 0, fixture.other};

    fixture.Run(fixture.AddAction("preload", {preload}));
    EXPECT_EQ(loaded(preloaded), preloaded.size());
    EXPECT_EQ(loaded(notPreloaded), 0u);

    // The preload comes after the unload on purpose: if a skip carried it out, the animations
    // would be back and the count would not be 0.
    fixture.Run(fixture.AddAction("skipped", {{eCmdCutscene, 0}, {eCmdWait, 10}, unload, preload,
                                              {eCmdCutscene, 1}}));
    SkipCutscene();
    EXPECT_EQ(loaded(preloaded), 0u);
    // The running animations are kept outside the fixture, so none may be left when it goes away.
    DeleteRunningAnimations();
}

}  // namespace
