#include <gtest/gtest.h>

#include <algorithm>

#include "scene/actions/action_fixture.h"
#include "scene/actions/cutscene_skip_state.h"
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

// A loop that polls inside the cutscene cannot end while nothing else runs: the skip stops
// at its backward jump and the loop goes on in normal time, instead of running into the
// part limit.
TEST(CutsceneSkipTest, APollingLoopEndsTheSkipAndRunsOnAfterwards) {
    TSkipFixture fixture;
    TQuorvellanObject door = fixture.AddValue("door", 0);
    const TQuorvellanObject action = fixture.AddAction("poll", {kBegin,
                                                                {eCmdIfValue, 0, 0, 0, door},
                                                                WaitMs(100),
                                                                {eCmdJumpToPart, 1, 2},
                                                                {eCmdEndIf},
                                                                Mark(1),
                                                                kEnd,
                                                                Mark(2)});
    TGAction* running = fixture.Run(action);
    SkipCutscene();
    EXPECT_FALSE(running->IsFinished());
    EXPECT_EQ(running->GetPartIndex(), 1);
    fixture.Frame();
    EXPECT_EQ(running->GetPartIndex(), 2);
    door.SetInt(ValueInt, 1, eWriteSet);
    fixture.Clock().Advance(101);
    fixture.Frame();
    fixture.Frame();
    EXPECT_EQ(fixture.marks, std::vector<int>({1, 2}));
    EXPECT_EQ(FindRunningDataAction(action), nullptr);
}

TEST(CutsceneSkipTest, ACutsceneEndingTheActionLeavesItFinished) {
    TSkipFixture fixture;
    TGAction* running = fixture.Run(fixture.AddAction("a", {kBegin, WaitMs(1000), kEnd}));
    SkipCutscene();
    EXPECT_TRUE(running->IsFinished());
}

// The music a skipped part changed starts once the skip is over; the same file named
// another way is no change.
TEST(CutsceneSkipTest, RestartsTheMusicTheSkippedPartsChanged) {
    for (const char* music : {"music/new.ogg", "Music\\OLD.ogg"}) {
        TSkipFixture fixture;
        TQuorvellanObject scene = fixture.SceneData();
        scene.SetPath(SceneBackgroundMusic, "music/old.ogg", eWriteQuiet);
        TRecordingListener listener;
        scene.AddListener(&listener, eEventFieldChanged);
        fixture.Run(fixture.AddAction(
            "a", {kBegin, WaitMs(10), {eCmdSetSceneMusic, 50, 0, 0, {}, {}, music}, kEnd}));
        SkipCutscene();
        const bool changed = std::string(music) == "music/new.ogg";
        EXPECT_EQ(scene.GetPath(SceneBackgroundMusic), changed ? music : "music/old.ogg");
        EXPECT_EQ(listener.calls.size(), changed ? 1u : 0u) << music;
        scene.RemoveListener(&listener);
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
