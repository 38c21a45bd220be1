/*
 * Runs sound, volume and video commands through a game fixture whose sound system and control
 * record their calls as text. The tests compare these lists in order, so an extra, missing or
 * misplaced call fails them. Taking the calls also empties the list, which lets one test check
 * several runs in turn. Waiting is tested by changing which names count as playing between passes.
 */
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "scene/action_commands/action_command_fixture.h"
#include "scene/actions/action_command_ids.h"
#include "scene/actions/cutscene_skip_state.h"

namespace {

using TCalls = std::vector<std::string>;

class SoundCommandsTest : public testing::Test {
protected:
    // Music is at 50, effects at 60 and speech at 70, and the expected volumes below are worked
    // out from these. Whatever the setup recorded is dropped, so each test starts with an empty
    // list.
    SoundCommandsTest() {
        game.Sound().SetVolumes(50, 60, 70);
        game.Sound().TakeCalls();
    }
    TCalls SoundCalls() { return game.Sound().TakeCalls(); }

    TActionCommandFixture game;
};

// Keeping is a separate call after Play, so the Play lines say keep=0 for kept sounds too. The
// bell is not kept because its i3 is 1, and the broken file is not kept because playing it failed,
// although its i3 is 0.
TEST_F(SoundCommandsTest, PlaySoundKeepsTheSoundOnlyWhenI3IsZeroAndItPlayed) {
    game.Sound().failingNames.insert("broken.wav");
    game.RunParts({{.command = eCmdPlaySound, .p = "door.wav", .i = 80, .i2 = -20, .i3 = 0},
                   {.command = eCmdPlaySound, .p = "bell.wav", .i = 70, .i2 = 0, .i3 = 1},
                   {.command = eCmdPlaySoundLoop, .p = "rain.ogg", .i = 30, .i2 = 10, .i3 = 0},
                   {.command = eCmdPlaySound, .p = "broken.wav", .i = 90, .i3 = 0}});
    EXPECT_EQ(SoundCalls(),
              (TCalls{"Play door.wav volume=80 pan=-20 loop=0 keep=0 fadeIn=0 kind=1",
                      "Keep door.wav",
                      "Play bell.wav volume=70 pan=0 loop=0 keep=0 fadeIn=0 kind=1",
                      "Play rain.ogg volume=30 pan=10 loop=1 keep=0 fadeIn=0 kind=1",
                      "Keep rain.ogg",
                      "Play broken.wav volume=90 pan=0 loop=0 keep=0 fadeIn=0 kind=1"}));
}

TEST_F(SoundCommandsTest, SkipModeAndAMissingSoundSystemPlayAndWaitForNothing) {
    // The sound counts as playing, so eCmdWaitForSound would hold the action if skipping did not
    // pass over it.
    game.Sound().playingNames.insert("door.wav");
    // The wait in front stops the first pass there, which leaves the other parts to be run by
    // Execute() with the skip state.
    TGAction* action = game.RunParts({{.command = eCmdWait, .i = 10},
                                      {.command = eCmdPlaySound, .p = "door.wav"},
                                      {.command = eCmdPlaySoundLoop, .p = "rain.ogg"},
                                      {.command = eCmdWaitForSound, .p = "door.wav"},
                                      {.command = eCmdPlayVideo, .p = "intro.ogv"}});
    TCutsceneSkipState skip;
    action->Execute(&skip);
    EXPECT_TRUE(action->IsFinished());
    // The list is empty even of IsPlaying calls, so a skipped wait does not ask about its sound at
    // all.
    EXPECT_TRUE(SoundCalls().empty());
    EXPECT_TRUE(game.Control().TakeCalls().empty());
    // Without a sound system each of these commands must do nothing and still count as done. The
    // action finishes in the first pass, so the wait does not hold it either.
    game.Control().sound = nullptr;
    action = game.RunParts({{.command = eCmdPlaySound, .p = "door.wav"},
                            {.command = eCmdWaitForSound, .p = "door.wav"},
                            {.command = eCmdStopSound, .p = "door.wav"},
                            {.command = eCmdSetSoundVolume, .p = "door.wav", .i = 50},
                            {.command = eCmdSetVolume, .i = 0, .i3 = 10}});
    EXPECT_TRUE(action->IsFinished());
}

TEST_F(SoundCommandsTest, WaitForSoundHoldsThePartWhileTheSoundPlays) {
    game.Sound().playingNames.insert("door.wav");
    TQuorvellanObject marker = game.Value("Marker", 0);
    TGAction* action = game.RunParts({{.command = eCmdWaitForSound, .p = "door.wav"},
                                      {.command = eCmdSetValue, .l = marker, .i2 = 1}});
    game.Pass();
    EXPECT_EQ(action->GetPartIndex(), 0);
    EXPECT_EQ(marker.GetInt(ValueInt), 0);
    game.Sound().playingNames.clear();
    game.Pass();
    EXPECT_EQ(marker.GetInt(ValueInt), 1);
    // The sound is asked about afresh in each pass: once in the pass made by RunParts() and once
    // in each of the two Pass() calls.
    EXPECT_EQ(SoundCalls(), (TCalls(3, "IsPlaying door.wav")));
}

TEST_F(SoundCommandsTest, StopSoundStopsTheFile) {
    game.RunParts({{.command = eCmdStopSound, .p = "door.wav"}});
    EXPECT_EQ(SoundCalls(), (TCalls{"Stop door.wav"}));
}

TEST_F(SoundCommandsTest, SetSoundVolumeScalesByTheSceneMusicOrTheEffectsVolumeAndClamps) {
    // The part spells this path with other letter case and the other slash, and must still be
    // recognised as the scene's music.
    TQuorvellanObject(game.SceneData()).SetPath(SceneBackgroundMusic, "Music\\Theme.ogg", eWriteQuiet);
    // The volume is scaled first and clamped to 0..100 afterwards. The music gives 80 * 50 / 100 =
    // 40 and the door 150 * 60 / 100 = 90; clamping first would have given 60. The last two come
    // to 180 and -12 and are cut to 100 and 0.
    game.RunParts({{.command = eCmdSetSoundVolume, .p = "music/theme.OGG", .i = 80, .i2 = 5},
                   {.command = eCmdSetSoundVolume, .p = "door.wav", .i = 150, .i2 = -5},
                   {.command = eCmdSetSoundVolume, .p = "door.wav", .i = 300},
                   {.command = eCmdSetSoundVolume, .p = "door.wav", .i = -20}});
    EXPECT_EQ(SoundCalls(), (TCalls{"SetVolumePan music/theme.OGG volume=40 pan=5 kind=0",
                                    "SetVolumePan door.wav volume=90 pan=-5 kind=1",
                                    "SetVolumePan door.wav volume=100 pan=0 kind=1",
                                    "SetVolumePan door.wav volume=0 pan=0 kind=1"}));
}

TEST_F(SoundCommandsTest, SetVolumeChangesOneKindAndClampsIt) {
    struct TCase {
        int32_t kind;
        int32_t op;
        int32_t amount;
        const char* call;  // null: nothing is called
    };
    // The cases build on each other, so their order matters. Kind 0 is effects, 1 music and 2
    // speech; op 0 sets, 1 adds and 2 subtracts. Music goes 50, 80, then 110 cut to 100; speech
    // goes 70 - 90, cut to 0, then 250 cut to 100. Op 9 writes the current 25 again, and kinds
    // outside 0..2 make no call. A -1 stands for a kind left alone.
    const std::vector<TCase> cases{
        {0, 0, 25, "SetKindVolumes -1 25 -1"},  {1, 1, 30, "SetKindVolumes 80 -1 -1"},
        {1, 1, 30, "SetKindVolumes 100 -1 -1"}, {2, 2, 90, "SetKindVolumes -1 -1 0"},
        {2, 0, 250, "SetKindVolumes -1 -1 100"}, {0, 9, 5, "SetKindVolumes -1 25 -1"},
        {3, 0, 10, nullptr},                     {-1, 0, 10, nullptr}};
    for (const TCase& c : cases) {
        game.RunParts({{.command = eCmdSetVolume, .i = c.kind, .i2 = c.op, .i3 = c.amount}});
        EXPECT_EQ(SoundCalls(), c.call ? TCalls{c.call} : TCalls{}) << c.kind << " " << c.op;
    }
    EXPECT_EQ(game.Sound().GetMusicVolume(), 100);
    EXPECT_EQ(game.Sound().GetSoundVolume(), 25);
    EXPECT_EQ(game.Sound().GetSpeechVolume(), 100);
}

TEST_F(SoundCommandsTest, AVideoThatPausedTheSoundsHasThemResumedAtTheEndOfThePass) {
    struct TCase {
        int32_t handling;
        bool resumedByPass;
    };
    // Handling 1 and 2 bring no resume. The out-of-range 7 is treated like 0 but still reaches the
    // control unchanged.
    for (const TCase& c : std::vector<TCase>{{0, true}, {1, false}, {2, false}, {7, true}}) {
        // The sound after the video starts in the same pass and comes before ResumeAll in the
        // list, which shows that resuming waits for the pass to end.
        game.RunParts({{.command = eCmdPlayVideo, .p = "intro.ogv", .i = 1, .i2 = c.handling},
                       {.command = eCmdPlaySound, .p = "after.wav", .i = 100, .i3 = 1}});
        EXPECT_EQ(game.Control().TakeCalls(),
                  (TCalls{"PlayVideo intro.ogv fullScreen=1 sounds=" +
                          std::to_string(c.handling)}));
        TCalls sounds{"Play after.wav volume=100 pan=0 loop=0 keep=0 fadeIn=0 kind=1"};
        if (c.resumedByPass) sounds.push_back("ResumeAll");
        EXPECT_EQ(SoundCalls(), sounds) << c.handling;
    }
    game.RunParts({{.command = eCmdPlayVideo, .p = "small.ogv", .i = 0, .i2 = 1}});
    EXPECT_EQ(game.Control().TakeCalls(), (TCalls{"PlayVideo small.ogv fullScreen=0 sounds=1"}));
}

}  // namespace
