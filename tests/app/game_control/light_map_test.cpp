#include <gtest/gtest.h>

#include <fmt/format.h>

#include <string>
#include <vector>

#include "app/loaded_game.h"
#include "model/core/value_kind.h"
#include "model/schema/game_schema_names.h"
#include "scene/characters/g_character.h"

namespace {

// The fixture game's light map, half the yard's size: red in its top left quarter, green in
// the top right, blue in the bottom left and (0x80, 0x40, 0x20) in the bottom right. Tints
// are colours 0xBBGGRR.
constexpr const char* kLightMap = "gfx/light.png";

// The hero in the yard (320 x 240), drawn through the recording renderer.
class LightMapTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_game.LoadAndInit());
        m_game.Control().RegisterHandler();
        m_game.Control().StartGame();
        m_game.Control().Update();
        m_hero = m_game.Control().GetCurrentCharacter();
        ASSERT_NE(m_hero, nullptr);
        // Drawn at his full size wherever he is put.
        m_hero->SetBool(CharacterScale, false, eWriteQuiet);
        m_game.GameObject().SetInt(GameFadeEffect, 0, eWriteQuiet);
        ASSERT_TRUE(m_game.Game().GetObject({400, eScenes}, m_yard, true));
    }
    void EnterYard() {
        m_hero->SetLink(CharacterScene, m_yard, true);
        ASSERT_EQ(m_game.GameObject().GetLink(GameCurrentScene).GetName(), "Yard");
    }

    // The colour the hero is drawn with, standing at the point; "" when he is not drawn.
    std::string HeroTintAt(TPoint at) {
        m_hero->SetPoint(CharacterPosition, at, eWriteSet);
        m_game.Renderer().ClearCalls();
        m_game.Control().DrawFrame(true);
        const TRect drawn = m_hero->GetImageRect();
        const std::string destination =
            fmt::format("->({},{},{},{}) ", drawn.x, drawn.y, drawn.width, drawn.height);
        for (const std::string& call : m_game.Renderer().Calls()) {
            const size_t at = call.find(destination);
            if (call.starts_with("DrawGraphics") && at != std::string::npos) {
                return call.substr(call.rfind(' ') + 1);
            }
        }
        return "";
    }

    TLoadedGame m_game;
    TGCharacter* m_hero = nullptr;
    TQuorvellanObject m_yard;
};

}  // namespace

// The hero takes the colour of the light map where his feet are, the map stretched over the
// scene, weighted by the scene's brightness.
TEST_F(LightMapTest, TheHeroIsTintedByTheLightMapWhereHeStands) {
    m_yard.SetPath(SceneLightMap, kLightMap, eWriteQuiet);
    EnterYard();
    const struct {
        int brightness;
        TPoint at;
        const char* tint;
    } cases[] = {
        {100, {60, 220}, "ff0000"}, {100, {260, 220}, "204080"}, {100, {60, 40}, "ff"},
        {100, {260, 40}, "ff00"},   {100, {159, 119}, "ff"},     {100, {160, 120}, "204080"},
        {50, {260, 220}, "102040"}, {50, {60, 220}, "7f0000"},   {0, {60, 220}, "0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(fmt::format("brightness {} at {},{}", c.brightness, c.at.x, c.at.y));
        m_yard.SetInt(SceneBrightness, c.brightness, eWriteSet);
        EXPECT_EQ(HeroTintAt(c.at), c.tint);
    }
}

// A light map given to the shown scene lights the hero at once; taken away, the hero is
// tinted with the scene's brightness alone. A tint of the hero's own wins over both.
TEST_F(LightMapTest, TheLightMapOfTheShownSceneCanChangeAndTheHerosOwnTintWins) {
    EnterYard();
    EXPECT_EQ(HeroTintAt({60, 220}), "ffffffff");
    m_yard.SetPath(SceneLightMap, kLightMap, eWriteSet);
    EXPECT_EQ(HeroTintAt({60, 220}), "ff0000");
    m_hero->SetInt(CharacterTint, 0x00FF00, eWriteSet);
    EXPECT_EQ(HeroTintAt({60, 220}), "ff00");
    m_hero->SetInt(CharacterTint, -1, eWriteSet);
    m_yard.SetPath(SceneLightMap, "", eWriteSet);
    m_yard.SetInt(SceneBrightness, 50, eWriteSet);
    EXPECT_EQ(HeroTintAt({60, 220}), "ff7f7f7f");
    m_yard.SetPath(SceneLightMap, "gfx/no such light.png", eWriteSet);
    EXPECT_EQ(HeroTintAt({60, 220}), "ff7f7f7f");
}
