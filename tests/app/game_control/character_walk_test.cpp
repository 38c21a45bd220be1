#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/loaded_game.h"
#include "model/core/value_kind.h"
#include "model/schema/game_schema_names.h"
#include "scene/characters/g_character.h"
#include "support/recording_sound_interface.h"

namespace {

// The fixture game's hero in the yard: its way points size him from half at the back to
// full at the front, and a pond in the middle is walked round. He walks 100 pixels a
// second at full size.
class CharacterWalkTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_game.LoadAndInit());
        m_game.Control().StartGame();
        m_game.Control().Update();
        m_hero = m_game.Control().GetCurrentCharacter();
        ASSERT_NE(m_hero, nullptr);
        // The manual clock stands still during a transition: the yard is shown without one.
        m_game.GameObject().SetInt(GameFadeEffect, 0, eWriteQuiet);
        TQuorvellanObject yard;
        ASSERT_TRUE(m_game.Game().GetObject({400, eScenes}, yard, true));
        m_hero->SetLink(CharacterScene, yard, true);
        ASSERT_EQ(m_game.GameObject().GetLink(GameCurrentScene).GetName(), "Yard");
    }

    void Frame(int milliseconds) {
        m_game.Clock().Advance(milliseconds);
        m_game.Control().Update();
    }
    // The walk animation for the direction he faces.
    std::string ShownAnimationName() const {
        const TQuorvellanObject shown = m_hero->GetCurrentAnimationHandle();
        return shown.IsEmpty() ? "(none)" : shown.GetName();
    }
    std::string WalkAnimationName() const {
        const int index =
            m_hero->ChooseDirectionIndex(m_hero->GetInt(CharacterDirection), eAnimStateWalk);
        const auto& animations = m_hero->GetWalkAnimations();
        return index >= 0 && size_t(index) < animations.size() ? animations[index].GetName()
                                                                 : "(none)";
    }

    TLoadedGame m_game;
    TGCharacter* m_hero = nullptr;
};

TEST_F(CharacterWalkTest, TheHeroEntersTheYardAtItsEntranceAtFullSize) {
    EXPECT_EQ(m_hero->GetPosition(), (TPoint{60, 220}));
    EXPECT_TRUE(m_hero->HasWalkableBorder());
    EXPECT_EQ(m_hero->GetWayPlanner().GetScaleRowCount(), 240);
    EXPECT_EQ(m_hero->GetScalePercent(), 100);
    EXPECT_EQ(m_hero->GetCurrentOutfit().GetName(), "Hero walking");
    EXPECT_EQ(ShownAnimationName().rfind("hero_stand_", 0), 0u) << ShownAnimationName();
}

TEST_F(CharacterWalkTest, TheHeroWalksRightWithTheRightAnimationAndSpeed) {
    m_hero->SetPoint(CharacterDestination, {90, 220}, eWriteSet);
    EXPECT_EQ(WalkAnimationName(), "hero_walk_360");
    EXPECT_EQ(ShownAnimationName(), "hero_walk_360");
    EXPECT_EQ(m_hero->GetInt(CharacterAnimState), eAnimStateWalk);
    Frame(100);
    EXPECT_EQ(m_hero->GetPosition(), (TPoint{70, 220}));
    Frame(100);
    EXPECT_EQ(m_hero->GetPosition(), (TPoint{80, 220}));
    Frame(100);
    // Arrived: he stands, facing the way he walked.
    EXPECT_EQ(m_hero->GetPosition(), (TPoint{90, 220}));
    EXPECT_EQ(m_hero->GetWalkState(), eWalkStateStanding);
    EXPECT_EQ(ShownAnimationName(), "hero_stand_360");
    EXPECT_EQ(m_hero->GetInt(CharacterAnimState), eAnimStateStanding);
}

// Up the yard he shrinks, and so does his step; round the pond he turns at the way point.
TEST_F(CharacterWalkTest, TheHeroWalksRoundThePondAndShrinksOnTheWay) {
    m_hero->SetPoint(CharacterDestination, {160, 120}, eWriteSet);
    ASSERT_EQ(m_hero->GetWalkState(), eWalkStateWalking);
    std::vector<std::string> animations;
    std::vector<int> steps;
    int lastY = m_hero->GetPosition().y;
    for (int frame = 0; frame < 100 && m_hero->GetWalkState() == eWalkStateWalking; ++frame) {
        Frame(100);
        if (m_hero->GetWalkState() == eWalkStateWalking &&
            (animations.empty() || animations.back() != ShownAnimationName())) {
            animations.push_back(ShownAnimationName());
        }
        if (m_hero->GetPosition().x == 60) steps.push_back(lastY - m_hero->GetPosition().y);
        lastY = m_hero->GetPosition().y;
    }
    EXPECT_EQ(animations, (std::vector<std::string>{"hero_walk_90", "hero_walk_360"}));
    EXPECT_EQ(m_hero->GetPosition(), (TPoint{160, 120}));
    EXPECT_EQ(m_hero->GetScalePercent(), 50);
    ASSERT_GE(steps.size(), 3u);
    // Ten pixels a frame at the front, fewer further back.
    EXPECT_EQ(steps.front(), 10);
    EXPECT_LT(steps[steps.size() - 2], 7);
}

}  // namespace

// While he walks, his walking sound follows him across the game's width, twice a second.
TEST_F(CharacterWalkTest, TheWalkingSoundFollowsTheHeroTwiceASecond) {
    auto recording = std::make_unique<TRecordingSoundInterface>();
    TRecordingSoundInterface& sound = *recording;
    m_game.Control().SetSoundInterface(std::move(recording));
    m_hero->SetPath(CharacterWalkingSound, "sfx/step.wav", eWriteSet);
    m_hero->SetPoint(CharacterDestination, {300, 220}, eWriteSet);
    ASSERT_TRUE(m_hero->IsWalkingSoundPlaying());
    sound.TakeCalls();
    std::vector<std::string> updates;
    for (int frame = 0; frame < 10; ++frame) {
        Frame(100);
        for (const std::string& call : sound.TakeCalls()) {
            if (call.rfind("SetVolumePan", 0) == 0) updates.push_back(call);
        }
    }
    // Each from where he stood after the frame before: x 100, then 150, of 320.
    EXPECT_EQ(updates, (std::vector<std::string>{
                           "SetVolumePan sfx/step.wav volume=100 pan=-37 kind=3",
                           "SetVolumePan sfx/step.wav volume=100 pan=-6 kind=3"}));
}
