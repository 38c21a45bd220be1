/*
 * Draws small particle effects through the real renderer into a 320 x 240 frame and reads single
 * pixels back. Texture() writes a PNG and loads it, Still() and Add() build an emitter, step it
 * and hand it to m_system, and DrawnFrame() draws that system and takes the screenshot. The frame
 * is still open then, so a test reads its pixels and calls EndFrame() itself. Particle colours are
 * 0xBBGGRR, while tile colours and FramePixel() are 0xRRGGBB. m_system lasts for the whole test,
 * so a test that draws several effects in turn clears it between them.
 */
#include <GL/glew.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "base/clock.h"
#include "graphics/particles/particle_system.h"
#include "graphics/renderer_display_fixture.h"
#include "support/temp_directory.h"

namespace {

using TEmitter = TParticleEmitter;

constexpr uint32_t kRed = 0xFF0000;
constexpr uint32_t kBlue = 0x0000FF;
constexpr uint32_t kWhite = 0xFFFFFF;

// Particle space in the 320 x 240 frame: one unit is 60 pixels and (0, 0) the middle.
TPoint ScreenOf(float x, float y) { return {int(160.0f + 60.0f * x), int(120.0f - 60.0f * y)}; }

// Effects drawn by the real renderer with a generator seeded by a clock standing at 0.
class ParticleRendererTest : public TInstalledRendererDisplayTest {
protected:
    void SetUp() override {
        TClock::Install(&m_clock);
        TInstalledRendererDisplayTest::SetUp();
    }
    void TearDown() override {
        // Undone in reverse order: the emitters and their textures go while the base fixture is
        // still set up. The clock is uninstalled last, because m_clock dies with this object and
        // must not stay registered.
        m_system.Clear();
        TInstalledRendererDisplayTest::TearDown();
        TClock::Install(nullptr);
    }

    // A texture of the game's own files: tiles of one colour each, side by side, opaque.
    std::unique_ptr<TPictureIO> Texture(const std::vector<uint32_t>& tiles, int tileWidth,
                                        int height) {
        const int width = tileWidth * int(tiles.size());
        auto pixels = std::make_unique<uint8_t[]>(size_t(width) * height * 4);
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                // Four bytes a pixel, top row first. x / tileWidth picks the tile, so with tiles 8
                // wide x = 7 is in tile 0 and x = 8 in tile 1.
                uint8_t* p = &pixels[(size_t(y) * width + x) * 4];
                const uint32_t rgb = tiles[size_t(x / tileWidth)];
                p[0] = uint8_t(rgb >> 16);
                p[1] = uint8_t(rgb >> 8);
                p[2] = uint8_t(rgb);
                p[3] = 255;
            }
        }
        TPictureIO source;
        source.SetPixels(std::move(pixels), width, height, true, true, false);
        // Textures are loaded through a sprite's path, so the pixels go through a PNG file; the
        // counter keeps the names apart when one test makes several.
        const std::string path = m_files.File("texture" + std::to_string(m_textures++) + ".png");
        // ASSERT_TRUE would not compile here: it returns without a value, and this method returns
        // the texture.
        EXPECT_TRUE(source.SavePNG(path));
        auto texture = std::make_unique<TPictureIO>();
        TSprite sprite;
        sprite.SetPath(path);
        texture->LoadOwnTexture(sprite);
        EXPECT_NE(texture->GetGraphics(), nullptr);
        return texture;
    }

    // Still particles of one size and colour at a point, made in one step.
    static TParticleSettings Still(int count, float size, int colour) {
        TParticleSettings s;
        s.rate = float(count);
        s.minSize = s.maxSize = size;
        s.minSpeed = s.maxSpeed = 0.0f;
        s.minColor = s.maxColor = colour;
        s.activeStages = 0;
        return s;
    }

    TEmitter& Add(const TParticleSettings& settings, int type, TParticleVector at,
                  std::unique_ptr<TPictureIO> texture, int steps = 1,
                  TParticleVector direction = {0, 1, 0}) {
        auto emitter = std::make_unique<TEmitter>(m_system.GetRandom());
        emitter->SetSettings(settings);
        emitter->SetPointSource(at, direction, 0.0f, 0.0f);
        emitter->Allocate(100, type);
        // The steps are run here and not by the clock. The particle comes out in the first one,
        // and further steps move it.
        for (int i = 0; i < steps; ++i) emitter->Update();
        return m_system.AddEmitter(std::move(emitter), std::move(texture));
    }

    // The frame with the effect drawn over a clear background.
    const TPictureIO& DrawnFrame(uint32_t background = 0) {
        m_renderer->BeginFrame();
        if (background) m_renderer->FillRect({0, 0, 320, 240}, int(background), 1.0f);
        EXPECT_TRUE(m_renderer->DrawParticleSystem(m_system));
        return Screenshot();
    }

    // Works channel by channel, since in a difference of the whole numbers one step of red would
    // count as 65536 and a large error in blue as at most 255.
    static bool Near(uint32_t a, uint32_t b, int tolerance = 2) {
        for (int shift = 0; shift <= 16; shift += 8) {
            if (std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)) > tolerance) {
                return false;
            }
        }
        return true;
    }

    TManualClock m_clock;
    TTempDirectory m_files;
    int m_textures = 0;
    TParticleSystem m_system;
};

}  // namespace

TEST_F(ParticleRendererTest, TexturedQuadsCoverTheirSizeAroundTheParticle) {
    Add(Still(1, 0.25f, 0xFFFFFF), TEmitter::eRenderQuads, {-1, 1, 0}, Texture({kWhite}, 16, 16));
    const TPictureIO& frame = DrawnFrame();
    // The size is half the quad's edge: 0.25 units are 15 pixels, so around (100, 60) an offset of
    // 13 is inside and one of 18 outside.
    const TPoint centre = ScreenOf(-1, 1);
    EXPECT_EQ(FramePixel(frame, centre.x, centre.y), kWhite);
    EXPECT_EQ(FramePixel(frame, centre.x - 13, centre.y + 13), kWhite);
    EXPECT_EQ(FramePixel(frame, centre.x - 18, centre.y), 0u);
    EXPECT_EQ(FramePixel(frame, centre.x, centre.y + 18), 0u);
    EXPECT_EQ(FramePixel(frame, 250, 200), 0u);
    m_renderer->EndFrame();
}

// The particle's colour tints its texture; a tile of 8 x 16 texels makes a quad twice as high
// as it is wide, showing one whole tile.
TEST_F(ParticleRendererTest, QuadsShowOneTileInTheTilesShape) {
    TParticleSettings s = Still(1, 0.25f, 0x00FFFF);  // yellow: red and green
    s.tilesX = 2;
    Add(s, TEmitter::eRenderQuads, {0, 0, 0}, Texture({kRed, kWhite}, 8, 16));
    const TPictureIO& frame = DrawnFrame();
    // Which tile is drawn is left open: yellow over red stays red, yellow over white is 0xFFFF00.
    // The far corners must match the centre, which rules out a quad that spans both tiles. Half
    // the width is 15 pixels, half the height 30.
    const uint32_t shown = FramePixel(frame, 160, 120);
    EXPECT_TRUE(shown == kRed || shown == 0xFFFF00) << std::hex << shown;
    EXPECT_EQ(FramePixel(frame, 160 - 12, 120 + 27), shown);
    EXPECT_EQ(FramePixel(frame, 160 + 12, 120 - 27), shown);
    EXPECT_EQ(FramePixel(frame, 160 + 18, 120), 0u);
    EXPECT_EQ(FramePixel(frame, 160, 120 + 33), 0u);
    m_renderer->EndFrame();
}

TEST_F(ParticleRendererTest, LinesRunFromWhereTheParticleWasToWhereItIs) {
    TParticleSettings s = Still(1, 0.1f, 0x0000FF);
    s.minSpeed = s.maxSpeed = 0.5f;
    s.forceBlend = 1.0f;
    // The second step moves the particle by 0.5, so the line covers 30 pixels from x = 100. A
    // height of 1.01 puts it at y = 59.4, within row 59 and not on the border of two rows as 1.0
    // would.
    Add(s, TEmitter::eRenderLines, {-1, 1.01f, 0}, Texture({kWhite}, 4, 4), 2, {1, 0, 0});
    const TPictureIO& frame = DrawnFrame();
    const TPoint from = ScreenOf(-1, 1.01f);
    int red = 0;
    for (int x = from.x + 2; x < from.x + 28; ++x) red += FramePixel(frame, x, from.y) == kRed;
    EXPECT_GE(red, 24);
    EXPECT_EQ(FramePixel(frame, from.x + 34, from.y), 0u);
    EXPECT_EQ(FramePixel(frame, from.x + 10, from.y - 3), 0u);
    m_renderer->EndFrame();
}

// Blended tiles mix the first tile and the next by the factor, then take the colour.
TEST_F(ParticleRendererTest, BlendedTilesMixTwoTilesThroughTheTextureCombiners) {
    TParticleSettings s = Still(1, 0.25f, 0xFFFFFF);
    s.tilesX = 2;
    s.tileCurve = TParticleSettings::Filled(0.5f);
    Add(s, TEmitter::eRenderTiles, {0, 0, 0}, Texture({kRed, kBlue}, 8, 8));
    const TPictureIO& frame = DrawnFrame();
    const uint32_t mixed = FramePixel(frame, 160, 120);
    // Half of red and half of blue are 127.5 each, so the tolerance lets either rounding pass.
    EXPECT_TRUE(Near(mixed, 0x7F0080)) << std::hex << mixed;
    m_renderer->EndFrame();
}

TEST_F(ParticleRendererTest, MaterialsBlendWithWhatIsBehind) {
    struct Case {
        int material;
        uint32_t expected;
    } cases[] = {
        {TParticleSettings::eMaterialNormal, 0x808080},
        {TParticleSettings::eMaterialAdditive, 0xC0C0C0},
        {TParticleSettings::eMaterialScreen, 0x9F9F9F},
    };
    // Grey 128 over grey 64: normal replaces it, additive gives 128 + 64 = 192 or 0xC0, and screen
    // gives 128 + 64 - 128 * 64 / 255, about 159.9.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.material);
        m_system.Clear();
        TParticleSettings s = Still(1, 0.25f, 0x808080);
        s.materialMode = c.material;
        Add(s, TEmitter::eRenderQuads, {0, 0, 0}, Texture({kWhite}, 16, 16));
        const TPictureIO& frame = DrawnFrame(0x404040);
        EXPECT_TRUE(Near(FramePixel(frame, 160, 120), c.expected))
            << std::hex << FramePixel(frame, 160, 120);
        EXPECT_EQ(FramePixel(frame, 20, 20), 0x404040u);
        m_renderer->EndFrame();
    }
}

TEST_F(ParticleRendererTest, EveryEmitterOfASystemIsDrawn) {
    const uint32_t colours[] = {kRed, 0x00FF00, kBlue};
    const float places[] = {-1.5f, 0.0f, 1.5f};
    for (int i = 0; i < 3; ++i) {
        // 0xBBGGRR from 0xRRGGBB.
        const uint32_t c = colours[i];
        const int bgr = int((c & 0xFF) << 16 | (c & 0xFF00) | (c >> 16));
        // Half an edge is 12 pixels and the centres are 90 apart, so no quad can cover another's
        // centre.
        Add(Still(1, 0.2f, bgr), TEmitter::eRenderQuads, {places[i], 0, 0}, Texture({kWhite}, 8, 8));
    }
    const TPictureIO& frame = DrawnFrame();
    for (int i = 0; i < 3; ++i) {
        const TPoint at = ScreenOf(places[i], 0);
        EXPECT_EQ(FramePixel(frame, at.x, at.y), colours[i]) << i;
    }
    m_renderer->EndFrame();
}

// Pictures drawn after an effect come out texel for texel as before it, whatever kind of
// particles it drew, and OpenGL's state is the one the pictures left.
TEST_F(ParticleRendererTest, PicturesAfterAnEffectStayExact) {
    auto picture = Create(Pattern(40, 30, 4), 40, 30, 4);
    for (int type : {TEmitter::eRenderQuads, TEmitter::eRenderLines, TEmitter::eRenderTiles}) {
        SCOPED_TRACE(type);
        m_system.Clear();
        TParticleSettings s = Still(20, 0.3f, 0x20A0FF);
        s.tilesX = 2;
        s.minSpeed = 0.0f;
        s.maxSpeed = 0.3f;
        // The effect sits around (280, 180), well clear of both pictures, so a wrong texel below
        // comes from leftover state and not from a particle drawn over it.
        Add(s, type, {2, -1, 0}, Texture({kRed, kBlue}, 8, 8), 3);
        m_renderer->BeginFrame();
        Draw(*picture, 10, 10);
        GLint before[4];
        glGetIntegerv(GL_BLEND_SRC, &before[0]);
        glGetIntegerv(GL_BLEND_DST, &before[1]);
        glGetIntegerv(GL_MATRIX_MODE, &before[2]);
        glGetIntegerv(GL_ACTIVE_TEXTURE, &before[3]);
        EXPECT_TRUE(m_renderer->DrawParticleSystem(m_system));
        GLint after[4];
        glGetIntegerv(GL_BLEND_SRC, &after[0]);
        glGetIntegerv(GL_BLEND_DST, &after[1]);
        glGetIntegerv(GL_MATRIX_MODE, &after[2]);
        glGetIntegerv(GL_ACTIVE_TEXTURE, &after[3]);
        EXPECT_EQ(std::vector<GLint>(after, after + 4), std::vector<GLint>(before, before + 4));
        // Texture enable and environment mode belong to the active texture unit, so these two
        // checks speak for the unit compared just above.
        EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
        GLint envMode = 0;
        glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &envMode);
        EXPECT_EQ(envMode, GL_MODULATE);
        Draw(*picture, 60, 10);
        const TPictureIO& frame = Screenshot();
        for (int y = 0; y < 30; ++y) {
            for (int x = 0; x < 40; ++x) {
                ASSERT_EQ(FramePixel(frame, 60 + x, 10 + y), PatternPixel(x, y)) << x << "," << y;
            }
        }
        m_renderer->EndFrame();
    }
    m_renderer->FreeGraphics(std::move(picture));
}
