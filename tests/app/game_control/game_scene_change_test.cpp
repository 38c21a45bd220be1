#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/loaded_game.h"
#include "model/core/value_kind.h"
#include "model/schema/game_schema_names.h"
#include "support/recording_sound_interface.h"

namespace {

constexpr int kFrameMs = 20;

// Every shown frame takes a frame's time, so the transitions, which run until their time
// is over, end on the manual clock. Full-screen black fills are the fades.
class TTimedRenderer : public TFakeRenderer {
public:
    TManualClock* clock = nullptr;
    std::vector<float> blackAlphas;

    void FillRect(const TRect& rect, int colour, float alpha) override {
        TFakeRenderer::FillRect(rect, colour, alpha);
        if ((colour & 0xFFFFFF) == 0)
            blackAlphas.push_back(alpha);
    }
    void EndFrame() override {
        TFakeRenderer::EndFrame();
        if (clock)
            clock->Advance(kFrameMs);
    }
};

// Notes the scene the game is on whenever a sound effect starts: the gallery's end and
// beginning actions play one each.
class TSceneNotingSound : public TRecordingSoundInterface {
public:
    TQuorvellanObject game;
    std::vector<std::string> scenesAtEffects;

    bool Play(const std::string& name, int volume, int pan, bool loop, bool keep, bool fadeIn,
              int kind) override {
        if (kind == eSoundEffect) {
            scenesAtEffects.push_back(name + " on " + game.GetLink(GameCurrentScene).GetName());
        }
        return TRecordingSoundInterface::Play(name, volume, pan, loop, keep, fadeIn, kind);
    }
};

// The fixture game started on its hall, its sound recorded; its scenes change through the
// game's fade (out and in over 600 ms).
class GameSceneChangeTest : public ::testing::Test {
protected:
    GameSceneChangeTest() {
        m_renderer.clock = &m_game.Clock();
        TGraphicsInterface::SetInstance(&m_renderer);
        auto sound = std::make_unique<TSceneNotingSound>();
        m_sound = sound.get();
        m_game.Control().SetSoundInterface(std::move(sound));
        EXPECT_TRUE(m_game.LoadAndInit());
        m_sound->game = m_game.GameObject();
        m_game.Control().StartGame();
        m_sound->TakeCalls();
        m_game.Control().TakeDropNextClick();
    }

    TQuorvellanObject Object(int id) {
        TQuorvellanObject object;
        EXPECT_TRUE(m_game.Game().GetObject({id, eObjects}, object, true));
        return object;
    }
    TGCharacter& Hero() { return *m_game.Control().GetCurrentCharacter(); }
    // The sound calls since the last call; the per-frame fade updates of a transition once.
    std::vector<std::string> SoundCalls() {
        std::vector<std::string> calls;
        for (const std::string& call : m_sound->TakeCalls()) {
            if (call == "UpdateFade 0" && !calls.empty() && calls.back() == call)
                continue;
            calls.push_back(call);
        }
        return calls;
    }
    // The fades seen since the last call: +1 for a frame darker than the one before, -1 for
    // a lighter one, runs collapsed.
    std::vector<int> FadeDirections() {
        std::vector<int> directions;
        for (size_t i = 1; i < m_renderer.blackAlphas.size(); ++i) {
            const float change = m_renderer.blackAlphas[i] - m_renderer.blackAlphas[i - 1];
            const int direction = change > 0 ? 1 : change < 0 ? -1 : 0;
            if (direction != 0 && (directions.empty() || directions.back() != direction)) {
                directions.push_back(direction);
            }
        }
        m_renderer.blackAlphas.clear();
        return directions;
    }

    // Declared first: the game control goes before the renderer it draws with.
    TTimedRenderer m_renderer;
    TLoadedGame m_game;
    TSceneNotingSound* m_sound = nullptr;
};

}  // namespace

TEST_F(GameSceneChangeTest, TheGameFadesIntoTheGalleryAndOutAgainWithItsMusic) {
    TGScene& scene = m_game.Control().GetScene();
    const int64_t start = m_game.Clock().NowMicroseconds();
    scene.ShowSceneAtObject(Object(700), TQuorvellanObject(), -1, 1);

    EXPECT_EQ(
        SoundCalls(),
        (std::vector<std::string>{
            "FinishFade", "StartFade 2 300 1", "UpdateFade 0", "UpdateFade 1",
            "Play sfx/gallery_enter.wav volume=100 pan=0 loop=0 keep=0 fadeIn=0 kind=1",
            "FinishFade", "Play sfx/gallery.wav volume=80 pan=0 loop=1 keep=0 fadeIn=1 kind=0",
            "StartFade 1 300 0", "UpdateFade 0", "UpdateFade 1", "FinishFade"}));
    // Darker, then lighter: half the fade delay each way.
    EXPECT_EQ(FadeDirections(), (std::vector<int>{1, -1}));
    const int64_t tookMs = (m_game.Clock().NowMicroseconds() - start) / 1000;
    EXPECT_GE(tookMs, 600);
    EXPECT_LE(tookMs, 600 + 4 * kFrameMs);

    TQuorvellanObject game = m_game.GameObject();
    EXPECT_EQ(game.GetLink(GameCurrentScene).GetName(), "Gallery");
    EXPECT_EQ(Hero().GetLink(CharacterScene).GetName(), "Gallery");
    EXPECT_EQ(Hero().GetPosition(), (TPoint{560, 200}));
    // The entrance faces east; the hero arrives facing west.
    EXPECT_EQ(Hero().GetInt(CharacterDirection), 270);
    // The gallery is twice as wide as the window: the view stops at its right end.
    EXPECT_EQ(scene.GetScrollPosition(), (TPoint{320, 0}));
    EXPECT_FALSE(scene.IsFaded());
    EXPECT_FALSE(game.GetBool(GameHideCursor));
    EXPECT_TRUE(m_game.Control().TakeDropNextClick());

    // The gallery's end action plays first; the hall has no music, so the gallery's fades out.
    scene.ShowSceneAtObject(Object(3), TQuorvellanObject(), -1, 1);
    EXPECT_EQ(SoundCalls(), (std::vector<std::string>{
                                "FinishFade", "StartFade 2 300 1", "UpdateFade 0", "UpdateFade 1",
                                "Play sfx/gallery_leave.wav volume=100 pan=0 loop=0 keep=0 "
                                "fadeIn=0 kind=1",
                                "FinishFade", "FadeOut sfx/gallery.wav", "StartFade 1 300 0",
                                "UpdateFade 0", "UpdateFade 1", "FinishFade"}));
    EXPECT_EQ(game.GetLink(GameCurrentScene).GetName(), "Hall");
    // The beginning action sees the new scene, the end action still the old one.
    EXPECT_EQ(m_sound->scenesAtEffects,
              (std::vector<std::string>{"sfx/gallery_enter.wav on Gallery",
                                        "sfx/gallery_leave.wav on Gallery"}));
}

// A direction of -1 faces away from the object, when it has a direction of its own.
TEST_F(GameSceneChangeTest, TheArrivalDirectionComesFromTheObjectOnlyWhenItHasOne) {
    const struct {
        const char* object;
        int id;
        int asked;
        int expected;
    } cases[] = {
        {"the gallery's entrance (90)", 700, -1, 270},
        {"the hall's door (180)", 3, -1, 0},
        {"the door, a direction asked for", 3, 45, 45},
        {"the hero's start (none)", 0, -1, 135},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.object);
        Hero().SetInt(CharacterDirection, 135, eWriteSet);
        m_game.Control().GetScene().ShowSceneAtObject(Object(c.id), TQuorvellanObject(), c.asked,
                                                      0);
        EXPECT_EQ(Hero().GetInt(CharacterDirection), c.expected);
        EXPECT_EQ(Hero().GetPosition(), Object(c.id).GetPoint(ObjectPosition));
    }
}
