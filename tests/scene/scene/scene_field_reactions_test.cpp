#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "scene/characters/character_fixture.h"
#include "support/recording_sound_interface.h"

namespace {

using TCalls = std::vector<std::string>;

// The shown scene, with a recording sound system and characters that walk on it.
class SceneFieldReactionsTest : public testing::Test, public TCharacterWalkFixture {
protected:
    SceneFieldReactionsTest() {
        Control().sound = &m_sound;
        Show();
        m_sound.TakeCalls();
    }
    ~SceneFieldReactionsTest() override { Control().sound = nullptr; }

    TRecordingSoundInterface m_sound;
};

// A new background music cross-fades in at the scene's volume and balance; a change of
// volume or balance reaches the music playing; no music fades the old one away.
TEST_F(SceneFieldReactionsTest, TheSceneMusicFieldsReachTheMusicPlaying) {
    TQuorvellanObject scene = SceneData();
    scene.SetInt(SceneMusicVolume, 40, eWriteQuiet);
    scene.SetInt(SceneMusicBalance, -20, eWriteQuiet);
    scene.SetPath(SceneBackgroundMusic, "music/new.ogg", eWriteSet);
    EXPECT_EQ(m_sound.TakeCalls(),
              TCalls({"FinishFade", "Play music/new.ogg volume=40 pan=-20 loop=1 keep=0 fadeIn=1 kind=0",
                      "StartFade 4 3000 0"}));

    scene.SetInt(SceneMusicVolume, 70, eWriteSet);
    scene.SetInt(SceneMusicBalance, 10, eWriteSet);
    EXPECT_EQ(m_sound.TakeCalls(),
              TCalls({"SetVolumePan music/new.ogg volume=70 pan=-20 kind=0",
                      "SetVolumePan music/new.ogg volume=70 pan=10 kind=0"}));

    scene.SetPath(SceneBackgroundMusic, "", eWriteSet);
    EXPECT_EQ(m_sound.TakeCalls(),
              TCalls({"FinishFade", "FadeOut music/new.ogg", "StartFade 4 3000 0"}));
    EXPECT_EQ(m_sound.GetCurrentMusic(), "");
}

// A scene that is not shown plays nothing when its music changes.
TEST_F(SceneFieldReactionsTest, TheMusicOfAnotherSceneIsNotPlayed) {
    TQuorvellanObject other = AddScene();
    other.SetPath(SceneBackgroundMusic, "music/other.ogg", eWriteSet);
    other.SetInt(SceneMusicVolume, 10, eWriteSet);
    EXPECT_TRUE(m_sound.TakeCalls().empty());
}

// A character walking when the scene changes its way system stops and walks on the new
// border from then on, without being placed again.
TEST_F(SceneFieldReactionsTest, TheCharactersOfTheSceneWalkOnItsNewWaySystem) {
    SetWaySystem({{0, 0}, {200, 0}, {200, 200}, {0, 200}});
    const TQuorvellanObject wide =
        Db().Create(eWaySystems, SceneData(), SceneWaySystems);
    TQuorvellanObject(wide).SetPoints(WaySystemBorder, {{0, 0}, {1000, 0}, {1000, 1000}, {0, 1000}},
                                      eWriteQuiet);
    THCharacter& hero = AddCharacter("Hero", {100, 100});
    hero.SetPoint(CharacterDestination, {150, 100}, eWriteSet);
    ASSERT_EQ(hero.GetWalkState(), eWalkStateWalking);

    TQuorvellanObject scene = SceneData();
    scene.SetLink(SceneCurrentWaySystem, wide, true);
    EXPECT_EQ(hero.GetWalkState(), eWalkStateStanding);

    hero.SetPoint(CharacterDestination, {800, 800}, eWriteSet);
    ASSERT_GT(WalkToEnd(100, 100), 0);
    EXPECT_EQ(hero.GetPosition(), (TPoint{800, 800}));
}

}  // namespace
