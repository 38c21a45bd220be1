/*
 * Follows one character animation through three steps in a single test: an action starts it, the
 * same action waits for the character, and a second action stops it by naming the character. The
 * marker value shows whether the wait is over.
 */
#include <gtest/gtest.h>

#include "scene/actions/action_fixture.h"
#include "scene/animations/running_animations.h"
#include "scene/characters/character_fixture.h"
#include "scene/characters/started_animations.h"

namespace {

// A character plays an animation of its outfit that an action started: another action waits
// for the character and a third one ends the animation.
TEST(CharacterAnimationCommands, AnActionPlaysWaitsForAndStopsACharactersAnimation) {
    TCharacterWalkFixture game;
    THCharacter& hero = game.AddCharacter("Hero", {100, 300});
    TQuorvellanObject wave = game.Db().Create(eAnimations, hero.GetLink(CharacterCurrentOutfit),
                                              OutfitCharacterAnimations);
    // The clock is not moved in this test and the pause is long, so only the stop can end the
    // animation.
    TCharacterWalkFixture::GiveFrame(wave);
    wave.SetInt(AnimationPause, 10000, eWriteQuiet);
    wave.SetInt(AnimationNumberOfLoops, 1, eWriteQuiet);
    TQuorvellanObject marker = game.Db().Create(eValues, game.SceneData(), SceneValues);
    marker.SetInt(ValueInt, 0, eWriteQuiet);
    // Each call starts a new action and makes one pass, which also reaches actions still waiting
    // from earlier calls.
    auto action = [&](const std::vector<TPartRow>& rows) {
        TQuorvellanObject data = game.Db().Create(eActions, game.Game(), GameActions);
        for (const TPartRow& row : rows) TActionFixture::AddPart(data, row);
        StartAction(data);
        ExecuteRunningActions();
    };
    const TQuorvellanObject heroData(hero);
    action({{eCmdStartStopAnimation, 0, 0, 0, wave, {}, {}},
            {eCmdWaitForAnimation, 0, 0, 0, heroData, {}, {}},
            {eCmdSetValue, 0, 1, 0, marker, {}, {}}});
    EXPECT_TRUE(hero.IsCharacterAnimation());
    EXPECT_TRUE(IsAnimationPlaying(heroData));
    EXPECT_EQ(marker.GetInt(ValueInt), 0);

    // Names the character instead of the animation; the stop ends whichever animation the
    // character is playing.
    action({{eCmdStartStopAnimation, 1, 0, 0, heroData, {}, {}}});
    EXPECT_FALSE(hero.IsCharacterAnimation());
    // One more pass, so that the waiting action sees the end whatever order the last pass ran the
    // two actions in.
    ExecuteRunningActions();
    EXPECT_EQ(marker.GetInt(ValueInt), 1);
    // Both lists are kept outside the game object, so they are emptied before it is destroyed.
    DeleteRunningActions();
    DeleteRunningAnimations();
}

}  // namespace
