/*
 * Runs the shared sound logic over fake items and checks it by what those items recorded and by
 * the text Dump produces. The tests play sounds, start a fade, move a manual clock forward and
 * call UpdateFade, so fade levels come out exact and nothing waits on real time. A fake item
 * leaves the lookup map when it is destroyed, which lets a test tell a stopped stream from a
 * released one. The last test is the exception: it uses a real thread to show that opening a sound
 * does not shut out the feeder.
 */
#include "mmedialib/sound/sound_base.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "base/clock.h"
#include "mmedialib/sound/fake_sound_system.h"
#include "support/captured_log.h"

namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

// The sound system on the manual clock.
class SoundBaseTest : public ::testing::Test {
protected:
    // The body runs after the members are built, so the sound system is created first and only
    // what the tests do afterwards sees the manual clock.
    SoundBaseTest() { TClock::Install(&clock); }
    // Uninstalled before any member is destroyed, so the global clock pointer never outlives the
    // clock it points to.
    ~SoundBaseTest() override { TClock::Install(nullptr); }

    // "gone", "off" (loaded, not playing) or the stream's gain.
    std::string State(const std::string& path) {
        // The fake looks a path up exactly as it was opened, with case and container part, unlike
        // the system's own operations. A test that plays "theme.ogg#v#-01#00001#" must ask for
        // that whole name here, or it gets "gone".
        TFakeSoundItem* item = sound->Item(path);
        if (!item) return "gone";
        if (!item->playing) return "off";
        // Two decimals hide the last trace of a fade: a gain of 0.002 reads "0.00" although the
        // item is still there, which is how it differs from "gone".
        return fmt::format("{:.2f}", item->gain);
    }

    std::vector<std::string> DumpLines() {
        std::vector<std::string> lines;
        sound->Dump(lines);
        return lines;
    }

    // Declared before the sound system, so it is destroyed after it.
    TManualClock clock;
    std::unique_ptr<TFakeSoundSystem> sound = std::make_unique<TFakeSoundSystem>();
};

struct FadeSample {
    int atMs;
    const char* old;
    const char* fresh;
};

// The samples must be in ascending time, because the test advances the clock by the difference
// between neighbours. The first need not be at 0.
struct FadeCase {
    int kind;
    int durationMs;
    std::vector<FadeSample> samples;
};

class FadeTimelineTest : public SoundBaseTest, public ::testing::WithParamInterface<FadeCase> {};

// The old music plays at volume 100, the new one comes with fade at volume 80; sample 0 is
// taken right after StartFade, the others after UpdateFade at that time.
TEST_P(FadeTimelineTest, OldAndNewMusicFollowTheFadeKind) {
    const FadeCase& c = GetParam();
    ASSERT_TRUE(sound->PlaySound("old.ogg", 100, 0, true, eSoundMusic, false));
    ASSERT_TRUE(sound->PlaySound("new.ogg", 80, 0, true, eSoundMusic, true));
    // The item is already opened at this point but its stream has not been started, so the fade
    // kind alone decides when it is first heard.
    ASSERT_EQ(State("new.ogg"), "off") << "music with fade waits for the fade";
    sound->StartFade(c.kind, c.durationMs, false);
    int now = 0;
    for (const FadeSample& s : c.samples) {
        // Advance takes a step and not a point in time: going from 250 to 500 moves the clock by
        // 250.
        clock.Advance(s.atMs - now);
        now = s.atMs;
        if (s.atMs > 0) sound->UpdateFade(false);
        EXPECT_EQ(State("old.ogg"), s.old) << "kind " << c.kind << " at " << s.atMs;
        EXPECT_EQ(State("new.ogg"), s.fresh) << "kind " << c.kind << " at " << s.atMs;
    }
    std::vector<std::string> lines = DumpLines();
    // While a fade runs, Dump begins with a "Current Sound Fade:" line, so this heading in first
    // place shows that the last sample also ended the fade.
    EXPECT_EQ(lines.front(), "Loaded Sounds:") << "the fade is over";
}

// The new music's gain is its share of the fade times 0.80: Fade To New at 250 of 1000 ms gives
// 0.25 * 0.80 = 0.20, while the old one has 0.75 left. In And Out spends half the time on each: at
// 250 the old one is at 1 - 250/500 = 0.50, at 750 the new one at 250/500 * 0.80 = 0.40. With 1001
// ms the half is rounded down to 500, so the old music is still held at 499, gone at 500, and the
// fade is complete at 1000.
INSTANTIATE_TEST_SUITE_P(
    Kinds, FadeTimelineTest,
    ::testing::Values(
        FadeCase{eSoundFadeNo, 1000, {{0, "gone", "0.80"}}},
        FadeCase{eSoundFadeIn,
                 1000,
                 {{0, "gone", "0.00"}, {250, "gone", "0.20"}, {500, "gone", "0.40"},
                  {1000, "gone", "0.80"}}},
        FadeCase{eSoundFadeOut,
                 1000,
                 {{0, "1.00", "off"}, {250, "0.75", "off"}, {500, "0.50", "off"},
                  {1000, "gone", "0.80"}}},
        FadeCase{eSoundFadeInAndOut,
                 1000,
                 {{0, "1.00", "off"}, {250, "0.50", "off"}, {500, "gone", "0.00"},
                  {750, "gone", "0.40"}, {1000, "gone", "0.80"}}},
        FadeCase{eSoundFadeInAndOut,
                 1001,
                 {{499, "0.00", "off"}, {500, "gone", "0.00"}, {1000, "gone", "0.80"}}},
        FadeCase{eSoundFadeToNew,
                 1000,
                 {{0, "1.00", "0.00"}, {250, "0.75", "0.20"}, {500, "0.50", "0.40"},
                  {1000, "gone", "0.80"}}}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

TEST_F(SoundBaseTest, FinishNowEndsTheCurrentPhase) {
    sound->PlaySound("old.ogg", 100, 0, true, eSoundMusic, false);
    sound->PlaySound("new.ogg", 100, 0, true, eSoundMusic, true);
    sound->StartFade(eSoundFadeInAndOut, 1000, false);
    clock.Advance(100);
    // Passing true ends the running phase only: at 100 ms the fade-out has 400 ms left, yet the
    // old item is released and the new one starts from silence.
    sound->UpdateFade(true);
    EXPECT_EQ(State("old.ogg"), "gone");
    EXPECT_EQ(State("new.ogg"), "0.00") << "the second phase has begun";
    // Needs no clock step: the remaining fade-in is skipped and the music jumps to its full gain.
    sound->FinishFade();
    EXPECT_EQ(State("new.ogg"), "1.00");
    EXPECT_THAT(DumpLines().front(), "Loaded Sounds:");
}

// Without muting, the halfway gains would be 0.50 and 0.40. Muted, both streams run at 0, but the
// old item still goes at 1000 ms, so the fade's progress doesn't depend on what is heard. Unmuting
// then applies the volume of 80 at once, without another UpdateFade.
TEST_F(SoundBaseTest, WhileMutedFadesKeepTheirTimeButRaiseNothing) {
    sound->PlaySound("old.ogg", 100, 0, true, eSoundMusic, false);
    sound->PlaySound("new.ogg", 80, 0, true, eSoundMusic, true);
    sound->SetMuted(true);
    sound->StartFade(eSoundFadeToNew, 1000, false);
    clock.Advance(500);
    sound->UpdateFade(false);
    EXPECT_EQ(State("old.ogg"), "0.00");
    EXPECT_EQ(State("new.ogg"), "0.00");
    clock.Advance(500);
    sound->UpdateFade(false);
    EXPECT_EQ(State("old.ogg"), "gone");
    EXPECT_EQ(State("new.ogg"), "0.00");
    sound->SetMuted(false);
    EXPECT_EQ(State("new.ogg"), "0.80");
}

TEST_F(SoundBaseTest, FadeOutAllTakesEverySoundThatIsNotKept) {
    sound->PlaySound("music.ogg", 100, 0, true, eSoundMusic, false);
    sound->PlaySound("steps.wav", 100, 0, true, eSoundKept, false);
    sound->PlaySound("bird.wav", 100, 0, true, eSoundEffect, false);
    sound->Keep("steps.wav");
    // The last argument widens the fade from the music to the other sounds. A plain fade-in drops
    // the outgoing items immediately, so the results can be read without moving the clock.
    sound->StartFade(eSoundFadeIn, 500, true);
    EXPECT_EQ(State("music.ogg"), "gone");
    EXPECT_EQ(State("bird.wav"), "gone");
    EXPECT_EQ(State("steps.wav"), "1.00");
    EXPECT_EQ(sound->GetCurrentMusic(), "") << "its item went with the fade";
}

// A request for the music that is already current is refused. If the name outlived its item, the
// same theme could never be started again, which is why each removal is followed by a second
// PlaySound that must succeed.
TEST_F(SoundBaseTest, TheCurrentMusicIsForgottenWhenItsItemGoes) {
    const struct {
        const char* what;
        std::function<void(TSoundBase&)> removal;
    } cases[] = {
        {"Stop", [](TSoundBase& s) { s.Stop("theme.ogg"); }},
        {"Stop through another entry", [](TSoundBase& s) { s.Stop("THEME.ogg#v#-01#00002#"); }},
        {"ReleaseAll", [](TSoundBase& s) { s.ReleaseAll(); }},
    };
    for (const auto& c : cases) {
        // A new system for each case, so that one removal cannot hide what the previous one left
        // behind.
        sound = std::make_unique<TFakeSoundSystem>();
        ASSERT_TRUE(sound->PlaySound("theme.ogg#v#-01#00001#", 100, 0, true, eSoundMusic, false));
        c.removal(*sound);
        EXPECT_EQ(sound->GetCurrentMusic(), "") << c.what;
        EXPECT_TRUE(sound->PlaySound("theme.ogg#v#-01#00001#", 100, 0, true, eSoundMusic, false))
            << c.what;
        EXPECT_EQ(State("theme.ogg#v#-01#00001#"), "1.00") << c.what;
    }
}

TEST_F(SoundBaseTest, MusicWithoutFadeReplacesTheOldOne) {
    sound->PlaySound("a.ogg", 100, 0, true, eSoundMusic, false);
    sound->PlaySound("b.ogg", 100, 0, true, eSoundMusic, false);
    EXPECT_EQ(State("a.ogg"), "gone");
    EXPECT_EQ(State("b.ogg"), "1.00");
    EXPECT_TRUE(sound->Item("b.ogg")->repeat);
}

TEST_F(SoundBaseTest, KeptSoundsAreReusedAndOthersGoWhenTheyEnd) {
    sound->PlaySound("k.wav", 100, 0, false, eSoundKept, false);
    sound->PlaySound("s.wav", 100, 0, false, eSoundEffect, false);
    // The items run out by themselves here, which is not the same as Stop: the kept one stays
    // loaded and is listed with "Stopped: False", the streamed one is released.
    sound->Item("k.wav")->End();
    sound->Item("s.wav")->End();
    EXPECT_THAT(DumpLines(), ElementsAre("Loaded Sounds:", "Sound File: k.wav",
                                         "Volume: 100, Balance: 0",
                                         "Paused: False, Streamed: False, Stopped: False",
                                         "Sound Fade: No Fade", ""));
    EXPECT_EQ(State("s.wav"), "gone");

    sound->PlaySound("k.wav", 90, 0, false, eSoundKept, false);
    // Any value other than 0 would do; it makes the rewind by the next PlaySound visible.
    sound->Item("k.wav")->position = 1234;
    sound->Stop("k.wav");
    EXPECT_FALSE(sound->IsPlaying("k.wav"));
    // Index 3 is the state line of the first item, after the heading, the file name and the volume
    // line.
    EXPECT_EQ(DumpLines()[3], "Paused: False, Streamed: False, Stopped: True");
    sound->PlaySound("k.wav", 80, 0, false, eSoundKept, false);
    EXPECT_EQ(sound->Item("k.wav")->position, 0) << "a reused sound starts again";
    // The kept sound was played three times but opened once, so the later calls took the loaded
    // item and only gave it a new volume.
    EXPECT_THAT(sound->opened, ElementsAre("k.wav kept", "s.wav streamed"));
    EXPECT_THAT(DumpLines(), ElementsAre("Loaded Sounds:", "Sound File: k.wav",
                                         "Volume: 80, Balance: 0",
                                         "Paused: False, Streamed: False, Stopped: False",
                                         "Sound Fade: No Fade", ""));
}

TEST_F(SoundBaseTest, DumpListsEveryItemAndTheCurrentFade) {
    sound->SetVolumes(50, 60, 70);
    sound->PlaySound("old.ogg#v#-01#00001#", 100, -30, true, eSoundMusic, false);
    sound->PlaySound("new.ogg", 90, 0, true, eSoundMusic, true);
    sound->PlaySound("hello.wav", 50, 25, false, eSoundSpeech, false);
    sound->PlaySound("door.wav", 100, 100, false, eSoundKept, false);
    sound->Stop("door.wav");
    sound->StartFade(eSoundFadeToNew, 3000, false);
    // Volumes are listed after scaling by their kind: 100 * 50 / 100 = 50 and 90 * 50 / 100 = 45
    // for music, 50 * 70 / 100 = 35 for speech, and 100 * 60 / 100 = 60 for the kept sound, which
    // follows the effects' volume. The fade does not enter: new.ogg shows 45 although its fade-in
    // has just begun. Names are listed without the container part.
    EXPECT_THAT(DumpLines(),
                ElementsAre("Current Sound Fade: Fade To New", "", "Loaded Sounds:",
                            "Sound File: old.ogg", "Volume: 50, Balance: -30",
                            "Paused: False, Streamed: True, Stopped: False",
                            "Sound Fade: Fade Out", "", "Sound File: new.ogg",
                            "Volume: 45, Balance: 0",
                            "Paused: False, Streamed: True, Stopped: False", "Sound Fade: Fade In",
                            "", "Sound File: hello.wav", "Volume: 35, Balance: 25",
                            "Paused: False, Streamed: True, Stopped: False",
                            "Sound Fade: No Fade", "", "Sound File: door.wav",
                            "Volume: 60, Balance: 100",
                            "Paused: False, Streamed: False, Stopped: True",
                            "Sound Fade: No Fade", ""));
    // Unlike Stop, this releases kept sounds too.
    sound->ReleaseAll();
    EXPECT_THAT(DumpLines(), ElementsAre("No Loaded Sounds"));
}

TEST_F(SoundBaseTest, FadeKindNames) {
    const std::vector<std::string> names = {"No Fade", "Fade In", "Fade Out", "Fade InAndOut",
                                            "Fade To New", "", "Keep"};
    // The values are not contiguous: 5 has no name and gives an empty string, while 10 is a kind
    // of its own.
    const int values[] = {0, 1, 2, 3, 4, 5, 10};
    for (size_t i = 0; i < names.size(); ++i) {
        EXPECT_EQ(TSoundBase::FadeKindName(values[i]), names[i]) << values[i];
    }
}

TEST_F(SoundBaseTest, KindVolumesReapplyOnlyTheGivenKinds) {
    sound->PlaySound("m.ogg", 100, 0, true, eSoundMusic, false);
    sound->PlaySound("s.wav", 80, 0, true, eSoundEffect, false);
    sound->PlaySound("k.wav", 60, 0, true, eSoundKept, false);
    sound->PlaySound("t.wav", 40, 0, true, eSoundSpeech, false);
    // -1 leaves a kind as it is. The effect goes to 80 * 50 / 100 = 40 and the kept sound to 60 *
    // 50 / 100 = 30; the speech stays at its own 40.
    sound->SetVolumes(-1, 50, -1);
    EXPECT_EQ(State("m.ogg"), "1.00");
    EXPECT_EQ(State("s.wav"), "0.40");
    EXPECT_EQ(State("k.wav"), "0.30");
    EXPECT_EQ(State("t.wav"), "0.40");
    // 150 and -5 are out of range and leave the earlier volumes in force; only speech changes, to
    // 40 * 10 / 100 = 4.
    sound->SetVolumes(150, -5, 10);
    EXPECT_EQ(State("m.ogg"), "1.00") << "a rejected volume never becomes a gain";
    EXPECT_EQ(State("s.wav"), "0.40");
    EXPECT_EQ(State("t.wav"), "0.04");
    // This call clamps where SetVolumes rejects: 200 becomes 100 and -7 becomes 0. Only -1 means
    // unchanged, so -7 silences the effect.
    sound->SetKindVolumes(200, -7, -1);
    EXPECT_EQ(State("m.ogg"), "1.00") << "clamped";
    EXPECT_EQ(State("s.wav"), "0.00");
}

TEST_F(SoundBaseTest, VolumesAndPansAreClamped) {
    sound->PlaySound("s.wav", 150, -300, false, eSoundEffect, false);
    EXPECT_EQ(sound->Item("s.wav")->gain, 1.0f);
    EXPECT_EQ(sound->Item("s.wav")->balance, -1.0f);
    sound->SetVolumePan("S.WAV", -20, 250, eSoundEffect);
    EXPECT_EQ(sound->Item("s.wav")->gain, 0.0f);
    EXPECT_EQ(sound->Item("s.wav")->balance, 1.0f);
    sound->SetVolumes(-1, -1, 50);
    // The sound was opened as an effect, whose volume is still 100, but is scaled as speech: 50 *
    // 50 / 100 = 25. Scaled by its own kind the gain would be 0.5.
    sound->SetVolumePan("s.wav", 50, -50, eSoundSpeech);
    EXPECT_EQ(sound->Item("s.wav")->gain, 0.25f) << "the kind given scales it";
    EXPECT_EQ(sound->Item("s.wav")->balance, -0.5f);
}

// Resuming must restart only what the pause silenced. Three items are set up for that: one
// playing, one stopped before the pause, and one loaded but still waiting for its fade.
TEST_F(SoundBaseTest, PauseAndResume) {
    sound->PlaySound("s.wav", 100, 0, true, eSoundEffect, false);
    sound->PlaySound("k.wav", 100, 0, true, eSoundKept, false);
    sound->Stop("k.wav");
    sound->PlaySound("m.ogg", 100, 0, true, eSoundMusic, true);
    sound->PauseAll();
    EXPECT_FALSE(sound->IsPlaying("s.wav"));
    EXPECT_EQ(State("s.wav"), "off");
    sound->SetMuted(true);
    sound->ResumeAll();
    EXPECT_EQ(State("s.wav"), "0.00") << "resumed muted";
    EXPECT_EQ(State("k.wav"), "off") << "a stopped sound stays stopped";
    EXPECT_EQ(State("m.ogg"), "off") << "a sound waiting for its fade-in is not started early";
    EXPECT_EQ(sound->Item("m.ogg")->starts, 0);
    sound->SetMuted(false);
    sound->StartFade(eSoundFadeIn, 1000, false);
    EXPECT_EQ(State("m.ogg"), "0.00");
    // One start from PlaySound and one from ResumeAll; muting and unmuting must not restart the
    // stream.
    EXPECT_EQ(sound->Item("s.wav")->starts, 2);
}

TEST_F(SoundBaseTest, OperationsFindSoundsWithoutCaseAndContainerPart) {
    sound->PlaySound("Sounds/Door.wav#s#001#00004#", 100, 0, true, eSoundEffect, false);
    EXPECT_TRUE(sound->IsPlaying("sounds/door.WAV"));
    EXPECT_TRUE(sound->IsPlaying("Sounds/Door.wav#c#000#00009#"));
    // The comparison takes the whole name up to the first hash, so a missing extension is enough
    // to miss.
    EXPECT_FALSE(sound->IsPlaying("Sounds/Door"));
    sound->SetPosition("SOUNDS/DOOR.WAV", 77);
    EXPECT_EQ(sound->Item("Sounds/Door.wav#s#001#00004#")->position, 77);
    sound->Stop("sounds/door.wav");
    EXPECT_EQ(State("Sounds/Door.wav#s#001#00004#"), "gone");
}

TEST_F(SoundBaseTest, FailuresPlayNothing) {
    TCapturedLog log;
    // The full name is needed here because opening gets the container part as well; the logged
    // message below shows the name without it.
    sound->unreadable = {"bad.ogg#v#-01#00001#"};
    EXPECT_FALSE(sound->PlaySound("bad.ogg#v#-01#00001#", 100, 0, true, eSoundMusic, false));
    EXPECT_EQ(sound->GetCurrentMusic(), "");
    EXPECT_THAT(log.Lines(), ElementsAre("Error: Failed to open soundfile 'bad.ogg'. Audio format "
                                         "is probably not supported or file is corrupt."));
    EXPECT_THAT(DumpLines(), ElementsAre("No Loaded Sounds"));

    TFakeSoundSystem silent(false);
    EXPECT_FALSE(silent.PlaySound("a.wav", 100, 0, false, eSoundEffect, false));
    // Without a device the call fails before it tries to open an item.
    EXPECT_TRUE(silent.opened.empty());
    EXPECT_FALSE(silent.IsPlaying("a.wav"));
}

}  // namespace

// A kept sound is decoded whole while it opens; the feeder thread must meanwhile be able to
// refill the streams that play. (The wait only guards against a feeder locked out for good.)
TEST_F(SoundBaseTest, OpeningASoundLeavesTheFeederFreeToRefillTheStreams) {
    ASSERT_TRUE(sound->Play("music.ogg", 100, 0, true, false, false, eSoundMusic));
    std::mutex mutex;
    std::condition_variable fedSignal;
    bool fed = false;
    bool fedWhileOpening = false;
    std::thread feeder;
    // Runs on the playing thread, in the middle of opening. Feed takes the system's lock, so if
    // that lock were held during opening, the feeder would block and the wait would time out with
    // false.
    sound->whileOpening = [&] {
        feeder = std::thread([&] {
            sound->Feed([](TSoundItem&) {});
            std::lock_guard<std::mutex> lock(mutex);
            fed = true;
            fedSignal.notify_all();
        });
        std::unique_lock<std::mutex> lock(mutex);
        // The predicate covers a feeder that finishes before the wait begins, when its
        // notification would otherwise be missed.
        fedWhileOpening = fedSignal.wait_for(lock, std::chrono::seconds(10), [&] { return fed; });
    };
    EXPECT_TRUE(sound->Play("long.wav", 100, 0, false, true, false, eSoundKept));
    // The thread uses this function's locals by reference, so it must end before they do. Even a
    // feeder that was locked out gets through once Play has returned.
    feeder.join();
    EXPECT_TRUE(fedWhileOpening);
    EXPECT_EQ(State("long.wav"), "1.00");
    EXPECT_EQ(State("music.ogg"), "1.00");
}
