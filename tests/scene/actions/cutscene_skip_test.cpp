#include <gtest/gtest.h>

#include <algorithm>

#include "scene/actions/action_fixture.h"
#include "scene/actions/cutscene_skip_state.h"
#include "support/log_capture.h"
#include "support/recording_sound_interface.h"

namespace {

const TPartRow kBegin{eCmdCutscene, 0};
const TPartRow kEnd{eCmdCutscene, 1};

TPartRow WaitMs(int milliseconds) {
    return {eCmdWait, milliseconds};
}

// A shown scene with a current character on it.
class TSkipFixture : public TActionFixture {
public:
    TSkipFixture() {
        Show();
        hero = Db().Create(eCharacters, Db().GetGameObject(), GameCharacterLinks);
        hero.SetName("Hero");
        Control().currentCharacter =
            &Control().AddCharacter(std::make_unique<TPlacedCharacter>(hero, TPoint{0, 0}));
    }
    TQuorvellanObject hero;
};

// The skip runs the rest of the cutscene without waiting; the parts after it run in the
// following frames and wait their full time, however long the skipped waits had run.
TEST(CutsceneSkipTest, SkipsTheWaitsOfTheCutsceneAndNotThoseAfterIt) {
    TSkipFixture fixture;
    const TQuorvellanObject action =
        fixture.AddAction("cutscene", {kBegin, Mark(1), WaitMs(5000), Mark(2), WaitMs(5000), kEnd,
                                       Mark(3), WaitMs(1000), Mark(4)});
    TGAction* running = fixture.Run(action);
    const TQuorvellanObject game = fixture.Game();
    EXPECT_EQ(game.GetLink(GameCutsceneAction), *running);
    EXPECT_TRUE(game.GetBool(GameHideCursor));
    EXPECT_TRUE(game.GetBool(GameHideInterfaces));
    fixture.Clock().Advance(3000);

    SkipCutscene();
    EXPECT_EQ(fixture.marks, std::vector<int>({1, 2}));
    EXPECT_EQ(running->GetPartIndex(), 6);
    EXPECT_FALSE(running->GetBool(ActionTimerStarted));
    EXPECT_TRUE(game.GetLink(GameCutsceneAction).IsEmpty());
    EXPECT_FALSE(game.GetBool(GameHideCursor));
    EXPECT_FALSE(game.GetBool(GameHideInterfaces));

    fixture.Frame();
    EXPECT_EQ(fixture.marks, std::vector<int>({1, 2, 3}));
    fixture.Clock().Advance(1000);
    fixture.Frame();
    EXPECT_EQ(fixture.marks, std::vector<int>({1, 2, 3}));
    fixture.Clock().Advance(1);
    fixture.Frame();
    EXPECT_EQ(fixture.marks, std::vector<int>({1, 2, 3, 4}));
}

// The character and scene changes of the skipped parts are only recorded; once the skip is
// over the game jumps to their end state.
TEST(CutsceneSkipTest, EndsWithTheCharacterAndSceneTheSkippedPartsChose) {
    TSkipFixture fixture;
    TQuorvellanObject cellar = fixture.AddScene();
    cellar.SetName("Cellar");
    TQuorvellanObject sidekick =
        fixture.Db().Create(eCharacters, fixture.Db().GetGameObject(), GameCharacterLinks);
    sidekick.SetName("Sidekick");
    const TQuorvellanObject action =
        fixture.AddAction("cutscene", {kBegin,
                                       WaitMs(10),
                                       {eCmdChangeCharacter, 0, 0, 0, sidekick},
                                       {eCmdShowScene, 1, 0, 0, cellar},
                                       kEnd});
    fixture.Run(action);
    const int resets = fixture.Control().resets;
    SkipCutscene();
    EXPECT_EQ(fixture.Control().controlCalls,
              std::vector<std::string>({"FinishAllWalks", "ScrollToPointNow",
                                        "SetCurrentCharacter Sidekick fade=0 scene=Cellar"}));
    EXPECT_EQ(fixture.Control().resets, resets + 1);
    EXPECT_EQ(FindRunningDataAction(action), nullptr);
}

// A skipped scene change only places the character at the object and records its scene;
// the scene shown does not change.
TEST(CutsceneSkipTest, ASkippedSceneChangePlacesTheCharacterAtTheObject) {
    TSkipFixture fixture;
    TQuorvellanObject cellar = fixture.AddScene();
    cellar.SetName("Cellar");
    TQuorvellanObject stairs = fixture.Db().Create(eObjects, cellar, SceneObjects);
    stairs.SetPoint(ObjectPosition, {40, 50}, eWriteQuiet);
    fixture.hero.SetLink(CharacterScene, cellar, false);
    fixture.Run(fixture.AddAction("cutscene",
                                  {kBegin, WaitMs(10), {eCmdChangeScene, 0, 90, 0, stairs}, kEnd}));
    SkipCutscene();
    EXPECT_EQ(fixture.hero.GetPoint(CharacterPosition), (TPoint{40, 50}));
    EXPECT_EQ(fixture.hero.GetInt(CharacterDirection), 90);
    EXPECT_EQ(fixture.Control().controlCalls.back(),
              "SetCurrentCharacter Hero fade=0 scene=Cellar");
    EXPECT_EQ(TQuorvellanObject(fixture.Scene()), fixture.SceneData());
}

TEST(CutsceneSkipTest, WithoutARunningCutsceneOnlyTheLinkIsCleared) {
    TSkipFixture fixture;
    TGAction* other = fixture.Run(fixture.AddAction("other", {WaitMs(10)}));
    TQuorvellanObject game = fixture.Game();
    game.SetLink(GameCutsceneAction, fixture.AddValue("not an action", 0), false);
    SkipCutscene();
    EXPECT_TRUE(game.GetLink(GameCutsceneAction).IsEmpty());
    EXPECT_TRUE(fixture.Control().controlCalls.empty());
    EXPECT_EQ(other->GetPartIndex(), 0);
}

// Actions that start themselves or each other inside the cutscene are skipped once each.
TEST(CutsceneSkipTest, ActionsStartingEachOtherAreSkippedWithoutRecursing) {
    TSkipFixture fixture;
    const TQuorvellanObject a = fixture.AddAction("a", {});
    const TQuorvellanObject b = fixture.AddAction("b", {});
    for (const TPartRow& row :
         {kBegin, TPartRow{eCmdStartStopAction, 0, 0, 0, a},
          TPartRow{eCmdStartStopAction, 0, 0, 0, b}, WaitMs(1000), kEnd, Mark(1)}) {
        TActionFixture::AddPart(a, row);
    }
    for (const TPartRow& row :
         {TPartRow{eCmdStartStopAction, 0, 0, 0, a}, WaitMs(10000), Mark(2)}) {
        TActionFixture::AddPart(b, row);
    }
    fixture.Run(a);
    ASSERT_NE(FindRunningDataAction(b), nullptr);
    SkipCutscene();
    EXPECT_EQ(fixture.marks, std::vector<int>({2}));
    fixture.Frame();
    EXPECT_EQ(fixture.marks, std::vector<int>({2, 1}));
}

// A counted loop with a wait: count += 1, wait, and back while count < times.
std::vector<TPartRow> CountedLoop(const TQuorvellanObject& count, int times) {
    return {kBegin,
            {eCmdSetValue, 1, 1, 0, count},
            WaitMs(1000),
            {eCmdIfValue, 3, times, 0, count},
            {eCmdJumpToPart, 1, 2},
            {eCmdEndIf},
            kEnd,
            Mark(1)};
}

bool Warned(const TLogCapture& log) {
    for (const std::string& line : log.Lines()) {
        if (line.find("endless loop") != std::string::npos) return true;
    }
    return false;
}

// A counted loop in a skipped cutscene runs out at once; one longer than a pass may run goes
// on skipping in the next frames, with the cutscene still there to be skipped, and is never
// taken for an endless loop.
TEST(CutsceneSkipTest, ACountedLoopRunsOutInTheSkip) {
    const struct {
        int times;
        int frames;
    } cases[] = {{50, 0}, {4000, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.times);
        TSkipFixture fixture;
        TLogCapture log(eLogWarning);
        TQuorvellanObject count = fixture.AddValue("count", 0);
        TGAction* running = fixture.Run(fixture.AddAction("loop", CountedLoop(count, c.times)));
        const TQuorvellanObject game = fixture.Game();
        SkipCutscene();
        for (int frame = 0; frame < c.frames; ++frame) {
            EXPECT_EQ(game.GetLink(GameCutsceneAction), *running);
            EXPECT_TRUE(game.GetBool(GameHideCursor));
            fixture.Frame();
        }
        EXPECT_EQ(count.GetInt(ValueInt), c.times);
        EXPECT_TRUE(game.GetLink(GameCutsceneAction).IsEmpty());
        EXPECT_FALSE(game.GetBool(GameHideCursor));
        EXPECT_EQ(running->GetSkipState(), nullptr);
        EXPECT_TRUE(fixture.marks.empty());
        fixture.Frame();
        EXPECT_EQ(fixture.marks, std::vector<int>({1}));
        EXPECT_FALSE(Warned(log));
    }
}

// A loop that polls for something the skip cannot bring about goes on in skip mode in the
// next frames, Escape still skipping it, until its condition holds; then the cutscene ends
// at once and the parts after it run in normal time.
TEST(CutsceneSkipTest, APollingLoopGoesOnSkippingUntilItsConditionHolds) {
    TSkipFixture fixture;
    TLogCapture log(eLogWarning);
    TQuorvellanObject door = fixture.AddValue("door", 0);
    const TQuorvellanObject action = fixture.AddAction("poll", {kBegin,
                                                                {eCmdIfValue, 0, 0, 0, door},
                                                                WaitMs(100),
                                                                {eCmdJumpToPart, 1, 2},
                                                                {eCmdEndIf},
                                                                Mark(1),
                                                                kEnd,
                                                                WaitMs(1000),
                                                                Mark(2)});
    TGAction* running = fixture.Run(action);
    const TQuorvellanObject game = fixture.Game();
    SkipCutscene();
    fixture.Frame();
    SkipCutscene();
    EXPECT_FALSE(running->IsFinished());
    EXPECT_EQ(game.GetLink(GameCutsceneAction), *running);
    EXPECT_TRUE(fixture.marks.empty());

    door.SetInt(ValueInt, 1, eWriteSet);
    fixture.Frame();
    EXPECT_EQ(fixture.marks, std::vector<int>({1}));
    EXPECT_TRUE(game.GetLink(GameCutsceneAction).IsEmpty());
    EXPECT_EQ(running->GetSkipState(), nullptr);
    fixture.Frame();
    fixture.Clock().Advance(1001);
    fixture.Frame();
    EXPECT_EQ(fixture.marks, std::vector<int>({1, 2}));
    EXPECT_FALSE(Warned(log));
}

// A loop that never waits is an endless loop, skipped or not.
TEST(CutsceneSkipTest, ASkippedLoopThatNeverWaitsIsStoppedAsEndless) {
    TSkipFixture fixture;
    TLogCapture log(eLogWarning);
    TGAction* running = fixture.Run(fixture.AddAction(
        "spin", {kBegin, WaitMs(10), Mark(1), {eCmdJumpToPart, 0, -1}, kEnd}));
    fixture.marks.clear();
    SkipCutscene();
    EXPECT_TRUE(running->IsFinished());
    EXPECT_TRUE(Warned(log));
    EXPECT_TRUE(fixture.Game().GetLink(GameCutsceneAction).IsEmpty());
}

TEST(CutsceneSkipTest, ACutsceneEndingTheActionLeavesItFinished) {
    TSkipFixture fixture;
    TGAction* running = fixture.Run(fixture.AddAction("a", {kBegin, WaitMs(1000), kEnd}));
    SkipCutscene();
    EXPECT_TRUE(running->IsFinished());
}

// The music a skipped part changed starts once the skip is over, at the volume and balance
// the part gave; the same file named another way is no change.
TEST(CutsceneSkipTest, RestartsTheMusicTheSkippedPartsChanged) {
    for (const char* music : {"music/new.ogg", "Music\\OLD.ogg"}) {
        TSkipFixture fixture;
        TRecordingSoundInterface sound;
        fixture.Control().sound = &sound;
        TQuorvellanObject scene = fixture.SceneData();
        scene.SetPath(SceneBackgroundMusic, "music/old.ogg", eWriteQuiet);
        scene.SetInt(SceneMusicVolume, 100, eWriteQuiet);
        TRecordingListener listener;
        scene.AddListener(&listener, eEventFieldChanged);
        fixture.Run(fixture.AddAction(
            "a", {kBegin, WaitMs(10), {eCmdSetSceneMusic, 50, -30, 0, {}, {}, music}, kEnd}));
        sound.TakeCalls();
        SkipCutscene();
        const bool changed = std::string(music) == "music/new.ogg";
        EXPECT_EQ(scene.GetPath(SceneBackgroundMusic), changed ? music : "music/old.ogg");
        EXPECT_EQ(listener.calls.size(), changed ? 1u : 0u) << music;
        const std::vector<std::string> calls = sound.TakeCalls();
        const bool played =
            std::count(calls.begin(), calls.end(),
                       "Play music/new.ogg volume=50 pan=-30 loop=1 keep=0 fadeIn=1 kind=0") == 1;
        EXPECT_EQ(played, changed) << music;
        scene.RemoveListener(&listener);
        fixture.Control().sound = nullptr;
    }
}

// Sounds and background texts started since the cutscene began are ended before the skip.
TEST(CutsceneSkipTest, EndsTheSoundsAndTextsThePartsSinceTheCutsceneBeganStarted) {
    TSkipFixture fixture;
    TRecordingSoundInterface sound;
    fixture.Control().sound = &sound;
    sound.playingNames = {"before.ogg", "a.ogg", "c.ogg"};
    const TQuorvellanObject speaker = fixture.AddObject("speaker", {0, 0}, 10, -1);
    fixture.Run(fixture.AddAction("a", {{eCmdPlaySound, 0, 0, 0, {}, {}, "before.ogg"},
                                        kBegin,
                                        {eCmdPlaySound, 0, 0, 0, {}, {}, "a.ogg"},
                                        {eCmdPlaySound, 0, 0, 0, {}, {}, "b.ogg"},
                                        {eCmdDisplayText, 1, 0, 0, speaker},
                                        {eCmdDisplayText, 0, 0, 0, speaker},
                                        WaitMs(10),
                                        {eCmdPlaySound, 0, 0, 0, {}, {}, "c.ogg"},
                                        kEnd}));
    SkipCutscene();
    std::vector<std::string> stops;
    for (const std::string& call : sound.calls) {
        if (call.rfind("Stop ", 0) == 0)
            stops.push_back(call);
    }
    EXPECT_EQ(stops, std::vector<std::string>({"Stop a.ogg"}));
    const auto& calls = fixture.Control().controlCalls;
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "RemoveTextsOf speaker"), 1);
}

}  // namespace
