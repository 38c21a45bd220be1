/*
 * Checks the decisions the sound interface makes before a back end is involved: which music is
 * current, how volumes are accepted and scaled, and how signals turn into calls and replies. A
 * recording implementation writes each back-end call as a line of text, and the tests compare
 * those lines in order. Calls made while setting up are recorded too, so tests drop them with
 * TakeCalls before the step they check.
 */
#include "mmedialib/sound/sound_interface.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "base/sound_signals.h"
#include "support/recording_sound_interface.h"

namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

// One change of music: what was playing, what is asked for, and what must follow. The name
// expected afterwards is without its container part, even when the request had one.
struct MusicCase {
    const char* what;
    const char* current;  // played first, without fade; "" for none
    const char* name;
    bool fade;
    bool result;
    std::vector<std::string> calls;
    const char* currentAfter;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// MusicCase. Failures then show the description instead of raw bytes.
void PrintTo(const MusicCase& c, std::ostream* os) { *os << c.what; }

class MusicHandOverTest : public ::testing::TestWithParam<MusicCase> {};

TEST_P(MusicHandOverTest, PlaysKeepsOrReplacesTheCurrentMusic) {
    const MusicCase& c = GetParam();
    TRecordingSoundInterface sound;
    if (*c.current) {
        ASSERT_TRUE(sound.PlaySound(c.current, 100, 0, true, eSoundMusic, false));
    }
    // Drops the setup's Play line, leaving only what the change of music causes.
    sound.TakeCalls();

    // Volume, pan and loop all differ from the setup call, so a recorded line can only match if it
    // carries this request's values. Loop is asked for as false on purpose, since music repeats
    // regardless.
    EXPECT_EQ(sound.PlaySound(c.name, 80, -20, false, eSoundMusic, c.fade), c.result);
    EXPECT_THAT(sound.calls, ElementsAreArray(c.calls));
    EXPECT_EQ(sound.GetCurrentMusic(), c.currentAfter);
}

const std::string kPlayNewFading =
    "Play b.ogg volume=80 pan=-20 loop=1 keep=0 fadeIn=1 kind=0";
const std::string kPlayNewAtOnce =
    "Play b.ogg volume=80 pan=-20 loop=1 keep=0 fadeIn=0 kind=0";

// The result tells whether a new stream was started, so asking for the current music gives false,
// with a Keep call only when a fade was requested. For other music the old one must be stopped or
// faded out before the new one plays, and the expected calls fix that order. The cases are named
// by index because the descriptions contain spaces, which test names may not.
INSTANTIATE_TEST_SUITE_P(
    Cases, MusicHandOverTest,
    ::testing::Values(
        MusicCase{"first music loops even when asked not to", "", "b.ogg", false, true,
                  {kPlayNewAtOnce}, "b.ogg"},
        MusicCase{"first music with fade waits for the fade", "", "b.ogg", true, true,
                  {kPlayNewFading}, "b.ogg"},
        MusicCase{"same music with fade is kept", "a.ogg", "a.ogg", true, false,
                  {"Keep a.ogg"}, "a.ogg"},
        MusicCase{"same music without fade plays on", "a.ogg", "a.ogg", false, false, {},
                  "a.ogg"},
        MusicCase{"same file through another container entry is the same music",
                  "a.ogg#m#000#00001#", "a.ogg#v#-01#00003#", true, false, {"Keep a.ogg"},
                  "a.ogg"},
        MusicCase{"names differing in case are different music", "a.ogg", "A.ogg", false, true,
                  {"Stop a.ogg", "Play A.ogg volume=80 pan=-20 loop=1 keep=0 fadeIn=0 kind=0"},
                  "A.ogg"},
        MusicCase{"other music with fade fades the old one out", "a.ogg", "b.ogg", true, true,
                  {"FadeOut a.ogg", kPlayNewFading}, "b.ogg"},
        MusicCase{"other music without fade stops the old one", "a.ogg", "b.ogg", false, true,
                  {"Stop a.ogg", kPlayNewAtOnce}, "b.ogg"},
        MusicCase{"the container part reaches Play, the current name is cut", "",
                  "b.ogg#s#002#00007#", false, true,
                  {"Play b.ogg#s#002#00007# volume=80 pan=-20 loop=1 keep=0 fadeIn=0 kind=0"},
                  "b.ogg"}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

TEST(SoundInterfaceTest, MusicThatFailsToStartIsNotCurrent) {
    TRecordingSoundInterface sound;
    sound.failingNames = {"a.ogg"};
    EXPECT_FALSE(sound.PlaySound("a.ogg", 100, 0, true, eSoundMusic, false));
    EXPECT_EQ(sound.GetCurrentMusic(), "");
    sound.failingNames.clear();
    // The retry succeeds only because the failed attempt left no current name; otherwise it would
    // count as the same music and return false.
    EXPECT_TRUE(sound.PlaySound("a.ogg", 100, 0, true, eSoundMusic, false));
}

// Fading belongs to music: two of these calls ask for it and are still passed on with fadeIn=0.
// Loop is passed as given, keep is set for kind 3 alone, and none of the sounds becomes the
// current music.
TEST(SoundInterfaceTest, SoundsAndSpeechPlayAsAskedAndKindThreeIsKept) {
    TRecordingSoundInterface sound;
    EXPECT_TRUE(sound.PlaySound("s.wav", 50, 10, true, eSoundEffect, true));
    EXPECT_TRUE(sound.PlaySound("t.wav", 60, 0, false, eSoundSpeech, false));
    EXPECT_TRUE(sound.PlaySound("k.wav#c#001#00002#", 70, -10, true, eSoundKept, true));
    EXPECT_THAT(sound.calls,
                ElementsAre("Play s.wav volume=50 pan=10 loop=1 keep=0 fadeIn=0 kind=1",
                            "Play t.wav volume=60 pan=0 loop=0 keep=0 fadeIn=0 kind=2",
                            "Play k.wav#c#001#00002# volume=70 pan=-10 loop=1 keep=1 fadeIn=0 "
                            "kind=3"));
    EXPECT_EQ(sound.GetCurrentMusic(), "");
}

TEST(SoundInterfaceTest, DisabledPlaysNothing) {
    TRecordingSoundInterface sound;
    sound.SetDisabled(true);
    // Covers music, effect, speech and kept sounds, since the check must come before the paths of
    // the kinds part.
    for (int kind : {0, 1, 2, 3}) {
        EXPECT_FALSE(sound.PlaySound("a.ogg", 100, 0, false, kind, false));
    }
    EXPECT_THAT(sound.calls, IsEmpty());
    EXPECT_EQ(sound.GetCurrentMusic(), "");
}

TEST(SoundInterfaceTest, StopAndKeepMusic) {
    TRecordingSoundInterface sound;
    sound.StopMusic(false);
    sound.KeepMusic();
    EXPECT_THAT(sound.calls, IsEmpty()) << "nothing to act on without a current music";

    sound.PlaySound("a.ogg#v#-01#00001#", 100, 0, true, eSoundMusic, false);
    sound.TakeCalls();
    // A different name does nothing, and the next one matches because only the part before the
    // hash counts. The two expected Keep lines therefore come from the second and third of these
    // calls.
    sound.KeepMusicIfSame("b.ogg");
    sound.KeepMusicIfSame("a.ogg#s#003#00004#");
    sound.KeepMusic();
    sound.StopMusic(true);
    EXPECT_EQ(sound.GetCurrentMusic(), "");
    // The fade-out has already cleared the current music, so this starts directly, with no Stop
    // for a.ogg before it.
    sound.PlaySound("b.ogg", 100, 0, true, eSoundMusic, false);
    sound.StopMusic(false);
    EXPECT_THAT(sound.calls,
                ElementsAre("Keep a.ogg", "Keep a.ogg", "FadeOut a.ogg",
                            "Play b.ogg volume=100 pan=0 loop=1 keep=0 fadeIn=0 kind=0",
                            "Stop b.ogg"));
    EXPECT_EQ(sound.GetCurrentMusic(), "");
}

struct VolumeCase {
    int music, sound, speech;
    int musicAfter, soundAfter, speechAfter;
    const char* call;
};

// A value outside 0 to 100 leaves the stored volume alone and reaches the back end as -1. With
// 101, -5 and 150 all three stay at 100 and the call is still made, as "SetKindVolumes -1 -1 -1".
// The huge values check that the range test holds at the ends of int.
TEST(SoundInterfaceTest, SetVolumesKeepsRejectedValuesAndPassesThemOnAsUnchanged) {
    const VolumeCase cases[] = {
        {-1, 50, -1, 100, 50, 100, "SetKindVolumes -1 50 -1"},
        {0, 100, 30, 0, 100, 30, "SetKindVolumes 0 100 30"},
        {101, -5, 150, 100, 100, 100, "SetKindVolumes -1 -1 -1"},
        {20, 2147483647, -2147483647, 20, 100, 100, "SetKindVolumes 20 -1 -1"},
    };
    for (const VolumeCase& c : cases) {
        // The expected 100s are the starting volumes, so no case may inherit those of the one
        // before.
        TRecordingSoundInterface sound;
        sound.SetVolumes(c.music, c.sound, c.speech);
        EXPECT_EQ(sound.GetMusicVolume(), c.musicAfter) << c.call;
        EXPECT_EQ(sound.GetSoundVolume(), c.soundAfter) << c.call;
        EXPECT_EQ(sound.GetSpeechVolume(), c.speechAfter) << c.call;
        EXPECT_THAT(sound.calls, ElementsAre(c.call));
    }
}

// The result is value * volume / 100 with the fraction dropped: 75 * 50 / 100 = 37.5 gives 37 for
// speech. Kind 3 shares the effects' volume, 75 * 60 / 100 = 45, and a kind outside 0 to 3 gives
// 0, which is silence and not the unscaled value.
TEST(SoundInterfaceTest, ScaleVolumeUsesTheKindsVolume) {
    TRecordingSoundInterface sound;
    sound.SetVolumes(40, 60, 50);
    const struct {
        int value, kind, scaled;
    } cases[] = {{75, 2, 37}, {75, 0, 30}, {75, 1, 45}, {75, 3, 45}, {75, 4, 0}, {75, -1, 0},
                 {100, 2, 50}, {0, 1, 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(sound.ScaleVolume(c.value, c.kind), c.scaled) << c.value << " kind " << c.kind;
    }
}

TEST(SoundInterfaceTest, CutNameDropsEverythingFromTheFirstHash) {
    EXPECT_EQ(TSoundInterface::CutName("music/a.ogg#m#000#00001#"), "music/a.ogg");
    EXPECT_EQ(TSoundInterface::CutName("a.ogg"), "a.ogg");
    // A name that starts with the hash is cut to nothing, so callers can get an empty string back.
    EXPECT_EQ(TSoundInterface::CutName("#x"), "");
}

// A signal with its expected reply and back-end calls. The reply value counts only when a reply
// type is expected.
struct SignalCase {
    TSignalMessage message;
    int32_t replyType;  // 0: no reply
    int32_t replyValue;
    std::vector<std::string> calls;
};

// A question is answered even when the answer is 0, so the reply's type and not its value shows
// that there was one. Commands and unknown types leave the type at 0. Music played by signal asks
// for a fade, hence fadeIn=1 and loop=1 for m.ogg, while speech sent the same way gets neither.
TEST(SoundInterfaceTest, SignalsCallAndAnswer) {
    const SignalCase cases[] = {
        {MakeSoundSignal(eSignalSoundIsPlaying, "p.wav#v#-01#00001#"), 4096, 1,
         {"IsPlaying p.wav#v#-01#00001#"}},
        {MakeSoundSignal(eSignalSoundIsPlaying, "q.wav"), 4096, 0, {"IsPlaying q.wav"}},
        {MakeSoundSignal(eSignalSoundIsMuted), 4097, 0, {}},
        {MakeSoundSignal(eSignalSoundSetMuted, {}, 1), 0, 0, {"SetMuted 1"}},
        {MakeSoundSignal(eSignalSoundIsDisabled), 4099, 0, {}},
        {MakeSoundSignal(eSignalSoundMusicVolume), 4100, 40, {}},
        {MakeSoundSignal(eSignalSoundSpeechVolume), 4101, 50, {}},
        {MakePlaySoundSignal("t.wav", 70, 5, false, eSoundSpeech), 0, 0,
         {"Play t.wav volume=70 pan=5 loop=0 keep=0 fadeIn=0 kind=2"}},
        {MakePlaySoundSignal("m.ogg", 70, 5, false, eSoundMusic), 0, 0,
         {"Play m.ogg volume=70 pan=5 loop=1 keep=0 fadeIn=1 kind=0"}},
        {MakeSoundSignal(eSignalSoundStop, "t.wav"), 0, 0, {"Stop t.wav"}},
        {MakeSoundSignal(eSignalSoundUpdateFade, {}, 1), 0, 0, {"UpdateFade 1"}},
        {MakeSoundSignal(eSignalSoundUpdateFade, {}, 0), 0, 0, {"UpdateFade 0"}},
        {MakeSoundSignal(4102), 0, 0, {}},
        {MakeSoundSignal(0x100), 0, 0, {}},
    };
    for (const SignalCase& c : cases) {
        TRecordingSoundInterface sound;
        // Three different volumes, so that an answer taken from the wrong kind would show.
        sound.SetVolumes(40, 60, 50);
        sound.playingNames = {"p.wav#v#-01#00001#"};
        // SetVolumes itself records a SetKindVolumes line, which must not count as an effect of
        // the signal.
        sound.TakeCalls();
        TSignalMessage reply;
        sound.OnSignal(c.message, reply);
        EXPECT_EQ(reply.type, c.replyType) << c.message.type;
        if (c.replyType != 0) {
            EXPECT_EQ(reply.value1, c.replyValue) << c.message.type;
        }
        EXPECT_THAT(sound.calls, ElementsAreArray(c.calls)) << c.message.type;
    }
}

// Disabling blocks playing but not the state queries, so a sender can still learn why nothing is
// heard.
TEST(SoundInterfaceTest, ADisabledSystemStillAnswersItsSignals) {
    TRecordingSoundInterface sound;
    sound.SetDisabled(true);
    sound.SetMuted(true);
    // Removes the line that SetMuted recorded, so the final check sees only what the signals
    // caused.
    sound.TakeCalls();
    TSignalMessage reply;
    sound.OnSignal(MakeSoundSignal(eSignalSoundIsDisabled), reply);
    EXPECT_EQ(reply.value1, 1);
    sound.OnSignal(MakeSoundSignal(eSignalSoundIsMuted), reply);
    EXPECT_EQ(reply.value1, 1);
    sound.OnSignal(MakePlaySoundSignal("t.wav", 70, 0, false, eSoundSpeech), reply);
    EXPECT_THAT(sound.calls, IsEmpty());
}

}  // namespace
